#pragma once
// The face of the personal and security option pages: the face picture (1022), the face button
// beside it (1021, the program's bitmap 135), and the avatar picker the button opens, placed with
// its right edge on the button's left edge and their tops aligned. The picker's WM_LOGO_SELECTED
// reaches the page, which hands it here.

#include "lobby/core/widgets/LogoSelectView.h"
#include "lobby/core/widgets/LogoStatic.h"
#include "platform/skin/CoolButtonEx.h"

constexpr UINT IDB_OPTION_FACE_BUTTON = 135;

class COptionFaceChooser {
public:
    enum ControlId { kFace = 1022, kFaceButton = 1021 };

    explicit COptionFaceChooser(CWnd* page) : m_Picker(page) {}

    // Binds both controls of `page` and shows `face`.
    void Bind(CWnd& page, int face);
    // The picker beside the button, made on first use.
    void ShowPicker();
    // The picker's choice: the face it names. TRUE when the message was the picker's.
    BOOL OnMessage(UINT message, WPARAM wParam);
    int GetFace() const { return m_Face.GetLogo(); }
    CLogoSelectView& GetPicker() { return m_Picker; }
    CCoolButtonEx& GetButton() { return m_Button; }

private:
    CLogoStatic m_Face;
    CCoolButtonEx m_Button;
    CLogoSelectView m_Picker;
};
