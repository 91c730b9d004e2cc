#pragma once
// The chat options dialog (dialog 251) the talk bar's font button runs: the font and effects of the
// lines the player types and the chat's text and background colours. "默认" puts the font and both
// colours back to the lobby's defaults and leaves the effects.

#include "lobby/core/widgets/ColorPicker.h"
#include "lobby/room/ChatStyle.h"
#include "platform/skin/SkinDialog.h"

constexpr UINT IDD_CHAT_COLOR = 251;
constexpr int IDC_CHAT_COLOR_BOLD = 1084;
constexpr int IDC_CHAT_COLOR_ITALIC = 1085;
constexpr int IDC_CHAT_COLOR_UNDERLINE = 1153;
constexpr int IDC_CHAT_COLOR_SCROLL = 1316;
constexpr int IDC_CHAT_COLOR_FIRE = 1086;
constexpr int IDC_CHAT_COLOR_EMBOSS = 1090;
constexpr int IDC_CHAT_COLOR_TEXT = 1146;
constexpr int IDC_CHAT_COLOR_BACK = 1144;
constexpr int IDC_CHAT_COLOR_DEFAULTS = 1148;

// What the dialog shows and gives back.
struct tagChatOptions {
    tagChatStyle style;
    COLORREF crText = 0xFFFFFF;
    COLORREF crBack = RGB(35, 112, 162);
};

class CDlgChatColor : public CSkinDialog {
public:
    explicit CDlgChatColor(CWnd* parent);

    // Before DoModal: the values shown; after OK: the values chosen.
    void SetOptions(const tagChatOptions& options) { m_Options = options; }
    const tagChatOptions& GetOptions() const { return m_Options; }
    // The defaults "默认" gives over `current`: font off, white text on RGB(35,112,162), effects kept.
    static tagChatOptions Defaults(const tagChatOptions& current);

    CColorPicker& TextPicker() { return m_TextColour; }
    CColorPicker& BackPicker() { return m_BackColour; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Show(const tagChatOptions& options);

    tagChatOptions m_Options;
    CColorPicker m_TextColour;
    CColorPicker m_BackColour;
};
