#pragma once
// The Mac-style "more" push button: its caption with an arrow that points down while the more part
// is hidden and up while it is shown; each click turns it over before the parent hears of it.

#include "frame/widgets/MacButton.h"

class CMacMoreButton : public CMacButton {
public:
    CMacMoreButton() : CMacButton(kPushButton) {}

    BOOL IsMoreShown() const { return m_bMore ? TRUE : FALSE; }
    void SetMoreShown(BOOL shown);

protected:
    void OnClicked() override;
    void DrawFace(HDC dc, const RECT& rect, bool pushed, bool disabled, bool focused) override;

private:
    bool m_bMore = false;
};
