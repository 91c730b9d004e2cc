#pragma once
// The window the chat view lives in. The view covers it; without the chat component it shows a
// notice asking for the lobby to be installed again.

#include "platform/mfc/Wnd.h"

namespace frame {

class CChatBackWnd : public CWnd {
public:
    static constexpr char kMissingText[] = "信息显示控件不存在，请重新安装大厅";

    BOOL Create(CWnd* parent, UINT id);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // The view follows the host's size.
    void OnSize(UINT nType, int cx, int cy) override;
};

} // namespace frame
