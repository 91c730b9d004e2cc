#pragma once
// The frame's message box with buttons of the caller's choosing: a title, a text and one to ten
// skinned buttons in one row. The caller fills it, runs it modally and reads the number of the
// button pressed (index + 1), or 0 when the box was cancelled. The server's dialogs and link menus use it.
// When nobody can see a box (no display, or a test's responder installed), the message-box
// responder of the platform chooses the button and the box presses it itself.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

class CMessageBoxEx : public CSkinDialog {
public:
    static constexpr UINT kTemplateId = 260;
    static constexpr int kTextId = 1103;
    static constexpr int kFirstButtonId = 1104;
    static constexpr UINT kMaxButtons = 10;
    static constexpr int kTextSize = 1024;
    static constexpr int kCaptionSize = 32;
    // What DoModal gives when no button was pressed (Esc or the close box).
    static constexpr INT_PTR kNoButton = 0;

    // Without a parent the frame's main window owns the box.
    explicit CMessageBoxEx(CWnd* parent = nullptr);

    // Up to 31 bytes; a null or empty caption keeps the one there ("提示" at first).
    void SetCaption(const char* caption);
    // Up to 1023 bytes; null keeps the text.
    void SetText(const char* text);
    void SetMessage(const char* caption, const char* text);
    // 1 to 10; any other count is ignored. Set it before the captions.
    void SetButtonCount(UINT count);
    // The caption (up to 31 bytes) of a button below the count; a null caption or an index at or
    // beyond the count changes nothing. The default button is what Enter presses.
    void SetButtonText(UINT index, const char* caption, BOOL makeDefault);
    void SetUserData(DWORD value) { m_dwUserData = value; }
    DWORD GetUserData() const { return m_dwUserData; }

    const char* GetCaption() const { return m_szCaption; }
    const char* GetText() const { return m_szText; }
    UINT GetButtonCount() const { return m_nButtonCount; }
    const char* GetButtonText(UINT index) const { return index < kMaxButtons ? m_szButtons[index] : ""; }
    UINT GetDefaultIndex() const { return m_nDefaultIndex; }

    // The box's size and a button's rectangle in its client area, in pixels, for `count` buttons
    // and a text of `textBytes` bytes: the box widens with its buttons and grows a line for every
    // (width - 60) / 6 bytes of text.
    static SIZE BoxSize(UINT count, std::size_t textBytes);
    static RECT ButtonRect(UINT count, std::size_t textBytes, UINT index);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void PressChosenButton();

    CCoolButtonEx m_Buttons[kMaxButtons];
    char m_szText[kTextSize] = {};
    char m_szCaption[kCaptionSize] = {};
    UINT m_nButtonCount = 0;
    char m_szButtons[kMaxButtons][kCaptionSize] = {};
    UINT m_nDefaultIndex = 0;
    DWORD m_dwUserData = 0;
};
