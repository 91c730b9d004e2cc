#pragma once
// The plain child window that hosts the chat component's view. The view covers it; without the
// component it shows why the chat is missing.

#include "platform/mfc/Wnd.h"

namespace lobby {

class CChatBackWnd : public CWnd {
    DECLARE_DYNAMIC(CChatBackWnd)

public:
    CChatBackWnd() = default;

    // A visible child with an empty rectangle.
    BOOL Create(CWnd* parent, UINT id);

    DECLARE_MESSAGE_MAP()

protected:
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
};

} // namespace lobby
