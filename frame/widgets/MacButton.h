#pragma once
// The Mac-style buttons: owner-drawn over a tiled picture (the program's bitmap 220), keeping their
// own check state and their own mouse tracking. A click released inside flips a check box or
// checks a radio button, then tells the parent (BN_CLICKED); a radio group also follows the arrow
// keys. The derived classes fix the kind; the base is never used directly.

#include "platform/controls/ButtonPress.h"
#include "platform/mfc/Button.h"

class CMacButton : public CButton {
public:
    enum Kind { kPushButton = 0, kCheckBox = 1, kRadioButton = 2 };
    // The picture tiled under every face: 20 x 50 pixels, 24 bits.
    static constexpr UINT kTileBitmap = 220;
    static constexpr int kMarkSize = 13;

    ~CMacButton() override;

    // Ignored by push buttons; repaints only when the state changes (the whole push-like face, or
    // just the mark).
    void SetCheck(int nCheck);
    int GetCheck() const { return m_nCheck; }
    int GetKind() const { return m_nKind; }
    BOOL IsPushLike() const;

    // Where the mark of a check box or radio button lies in its client area: at the left, or at the
    // right for BS_LEFTTEXT, centred vertically.
    static RECT MarkRect(const RECT& client, DWORD style);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Binding turns the control into an owner-drawn one; an auto radio button is remembered as such.
    void PreSubclassWindow() override;

protected:
    explicit CMacButton(int kind);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The state change of a click, before the parent hears of it.
    virtual void OnClicked() {}
    // Arrow keys (radio buttons move the check within their group).
    virtual bool OnArrowKey(UINT) { return false; }
    // The face and content after the picture is laid; `pushed` while the mouse holds it down.
    virtual void DrawFace(HDC dc, const RECT& rect, bool pushed, bool disabled, bool focused);

    void Click();
    void DrawMark(HDC dc, const RECT& mark, bool pushed, bool disabled) const;
    void DrawContent(HDC dc, const RECT& area, bool disabled) const;
    bool IsAuto() const { return m_bAuto; }

    int m_nCheck = 0;

private:
    void SetPushed(bool pushed);

    int m_nKind;
    bool m_bAuto = true;
    platform::ButtonPress m_Press;
    bool m_bPushed = false;
    bool m_bSpaceDown = false;
};
