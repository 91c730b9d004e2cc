#pragma once
// A static control that shows one avatar picture of the logo resource component, centred, in a
// one-pixel grey frame.

#include "platform/mfc/Static.h"

constexpr COLORREF LOGO_STATIC_FRAME = RGB(125, 125, 125);

class CLogoStatic : public CStatic {
public:
    CLogoStatic() = default;

    BOOL SetLogo(int index);
    int GetLogo() const { return m_nLogo; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    int m_nLogo = 0;
};
