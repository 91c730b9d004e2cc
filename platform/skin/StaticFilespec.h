#pragma once
// The published kit's path label: a static that draws its text on one line, vertically centred,
// without prefix processing, shortened to its width with an ellipsis at the end or, for a path,
// in the middle so that the file name stays in sight.

#include "platform/mfc/Static.h"

class CStaticFilespec : public CStatic {
public:
    explicit CStaticFilespec(BOOL pathEllipsis = FALSE) : m_bPathEllipsis(pathEllipsis) {}

    void SetPath(BOOL pathEllipsis);
    BOOL IsPath() const { return m_bPathEllipsis; }
    // The DrawText format of the label's text.
    UINT DrawFormat() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    BOOL m_bPathEllipsis;
};
