// The panel's chat: the view of the chat component in its host window, the input bar's controls
// and commands, the effects menu and the view's link callbacks.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "frame/panels/RightViewDlg.h"
#include "frame/widgets/ColourChooser.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Control ids and effects menu ids share one enum because both reach OnChatCommand through
// WM_COMMAND. A menu entry that repeats a button's job has its own id next to the button's:
// kMenuClear and kClear end in the same case, as do kMenuColour and kColour.
enum : UINT {
    kSend = 1003,
    kColour = 1005,
    kClear = 1006,
    kInput = 1007,
    kTarget = 1008,
    kEmotion = 1010,
    kPhrase = 1016,
    kEffects = 1017,
    kSave = 1070,
    kStop = 1071,
    kResume = 1072,
    kSpeaker = 1106,
    kCallAdmin = 1062,
    kMore = 1195,
    kMenuBold = 32776,
    kMenuItalic = 32777,
    kMenuUnderline = 32778,
    kMenuRolling = 32783,
    kMenuFlame = 32784,
    kMenuEngrave = 32775,
    kMenuClear = 32785,
    kMenuColour = 32786,
    kMenuSave = 32788,
};

constexpr UINT kEffectsMenu = 263;
constexpr int kChatHost = 10;
// The most bytes a finished notice may have, markup included. NoticeHtml takes the length of the
// markup off this before it cuts the text.
constexpr std::size_t kNoticeLimit = 3999;
// The three %02x are red, green and blue: 255, 150, 0 gives '#ff9600'. The %s takes the text as
// markup, so it is not escaped here.
constexpr char kNoticeFormat[] = "<font color='#%02x%02x%02x' style ='font-size:9pt'>%s</font>";
constexpr char kUserGone[] = "此用户已离开!";

// Used when LoadCommonPhrases adds nothing. They are list entries of the input box, so choosing
// one sends it at once.
constexpr const char* kBuiltInPhrases[] = {
    "大家好，很高兴见到各位！",
    "怎么又断线啦，网络太差啦...",
    "不要走，决战打到天亮",
    "和你合作真是太愉快啦",
    "我们交个朋友，能告诉我你的联系方法吗？",
    "你是MM，还是GG？",
    "快点出，我等到花儿都谢了",
    "痛快！痛快！来十斤牛肉，八碗老酒！",
    "不要吵了，有什么好吵的，专心打牌吧...",
    "再见了，我会想念大家的...",
};

// The effects menu: its texts and ids, in the order the menu shows them.
void RegisterEffectsMenu() {
    // A static local runs its initialiser on the first call alone, so the template is registered
    // once however often the menu is opened.
    static const bool registered = [] {
        const auto item = [](UINT id, const char* text) {
            platform::MenuItemTemplate entry;
            entry.id = id;
            entry.text = text;
            return entry;
        };
        platform::MenuItemTemplate separator;
        separator.flags = MF_SEPARATOR;
        platform::MenuItemTemplate popup;
        // The items hang under one popup entry, because ShowEffectsMenu loads the template as a
        // menu bar and takes its submenu 0. The popup's own text is not part of what
        // TrackPopupMenu shows.
        popup.text = "聊天";
        popup.flags = MF_POPUP;
        popup.popup = {item(kMenuBold, "粗体"),        item(kMenuItalic, "斜体"),
                       item(kMenuUnderline, "下划线"), separator,
                       item(kMenuRolling, "滚动效果"), item(kMenuFlame, "火焰效果"),
                       item(kMenuEngrave, "雕刻效果"), separator,
                       item(kMenuColour, "颜色..."),   item(kMenuClear, "清屏"),
                       item(kMenuSave, "保存...")};
        platform::RegisterMenuTemplate(kEffectsMenu, {popup});
        return true;
    }();
    (void)registered;
}

// Takes spaces off both ends, but not tabs or line breaks. A text of nothing but spaces comes back
// empty, which OnSend treats as nothing to send. The byte 0x20 does not occur inside a double-byte
// GBK character, so the search by byte cannot split one.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  hi " the first letter is at 2 and the last at 3, so the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The longest beginning of an HTML text within `maxBytes` that splits neither a character, nor a
// tag, nor an entity.
std::string_view WholeMarkupPrefix(std::string_view html, std::size_t maxBytes) {
    // The cut falls between characters first; the steps below can only move it further back. If
    // the whole text fits, it is returned untouched, even with an unclosed tag or entity in it.
    std::size_t cut = platform::GbkPrefixLength(html, maxBytes);
    if (cut == html.size()) {
        return html;
    }
    const std::string_view head = html.substr(0, cut);
    // If the last '<' has no '>' behind it, the cut went through a tag, and the text ends before
    // that tag. "ab<b>cd" cut at 4 bytes is "ab<b" and becomes "ab". The bytes searched for lie
    // below 0x40, where no second byte of a GBK character can be.
    const std::size_t tag = head.rfind('<');
    if (tag != std::string_view::npos && head.find('>', tag) == std::string_view::npos) {
        cut = tag;
    }
    // The same for an entity, searched in the text the tag step left: "a&amp;b" cut at 4 bytes is
    // "a&am" and becomes "a". A bare '&' with no ';' after it counts as an open entity too, so a
    // shortened text ends before it.
    const std::size_t entity = html.substr(0, cut).rfind('&');
    if (entity != std::string_view::npos && html.substr(0, cut).find(';', entity) == std::string_view::npos) {
        cut = entity;
    }
    return html.substr(0, cut);
}

// Gives a lower-case copy for comparing link keywords. Null becomes an empty string, and the fixed
// buffer bounds the result to 127 bytes.
std::string Lowered(LPCSTR text) {
    char buffer[128] = {};
    platform::CopyGbk(buffer, text != nullptr ? text : "");
    std::string out(buffer);
    // The step through unsigned char is required: GBK bytes above 0x7F are negative in a signed
    // char, and tolower is undefined for those.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return out;
}

} // namespace

// The host window comes first because the view is created inside it. If the component cannot be
// created, m_pChatView is not set, and the methods that call the view test the pointer first, so
// the panel works without it.
void CRightViewDlg::CreateChatView() {
    m_ChatHost.Create(this, kChatHost);
    if (m_ChatViewHelper.Create(this, m_ChatHost.GetSafeHwnd(), platform::ProgramFolder().c_str())) {
        m_pChatView = m_ChatViewHelper.GetInterface();
    }
}

// Needs SetGameInfo to have run, since the phrase file is found by the game module's short name.
// The list is emptied first, so a second call does not double the phrases.
void CRightViewDlg::InitChatInput() {
    // 1. The game's phrases, else the built-in ones.
    m_Input.ResetContent();
    // This limits what the player can type, not what the program puts in: a phrase set by
    // SendPicked may be longer than kInputLimit.
    m_Input.LimitText(kInputLimit);
    if (!LoadCommonPhrases()) {
        for (const char* phrase : kBuiltInPhrases) {
            m_Input.AddString(phrase);
        }
    }
    // 2. The view's colours.
    if (m_pChatView != nullptr) {
        m_pChatView->SetBackColor(g_SkinDefs.ChatViewBackColor);
        const tagChatViewFormat format{3, 0xFFFFFF};
        m_pChatView->SetTextFormat(&format);
    }
    // 3. The player's chat font.
    m_ChatColor.SetPath();
    m_ChatColor.Load();
}

// Reads phrase1, phrase2 and so on from the section COMMONPHRASES of the game's ini file into the
// input's list. TRUE means at least one was added; FALSE makes InitChatInput fall back to the
// built-in phrases.
BOOL CRightViewDlg::LoadCommonPhrases() {
    // One byte more than the field, and zeroed, so the name ends in a zero even when it fills the
    // whole field of the record.
    char shortName[sizeof(m_GameInfo.moduleShortName) + 1] = {};
    std::memcpy(shortName, m_GameInfo.moduleShortName, sizeof(m_GameInfo.moduleShortName));
    char folder[260] = {};
    // The core's game folder is preferred. Without a core, or when it gives no folder, the file is
    // sought in a folder named after the module beneath the program folder.
    if (g_pFrameCore == nullptr ||
        !g_pFrameCore->vtbl->GetGameDirectory(g_pFrameCore, folder, sizeof(folder))) {
        platform::CopyGbk(folder, platform::ProgramFolder() + "\\" + shortName);
    }
    const std::string file = platform::FormatString("%s\\%s.ini", folder, shortName);
    if (!CChatColor::FileExists(file.c_str())) {
        return FALSE;
    }
    BOOL added = FALSE;
    // The numbering must run without a gap, because the first missing or empty entry ends the
    // loop. With phrase1, phrase2 and phrase4 in the file, two phrases are read.
    for (int i = 1;; ++i) {
        // GetPrivateProfileString cuts a longer value to fit, leaving at most 127 bytes and the
        // closing zero.
        char phrase[128] = {};
        GetPrivateProfileString("COMMONPHRASES", platform::FormatString("phrase%d", i).c_str(), "", phrase,
                                sizeof(phrase), file.c_str());
        if (phrase[0] == '\0') {
            return added;
        }
        m_Input.AddString(phrase);
        added = TRUE;
    }
}

// Sends the input's text with the current font and target. The Enter key, the send button and
// SendPicked all end here, so the rules for blank lines, failed sends and history are kept in one
// place.
void CRightViewDlg::OnSend() {
    // The extra byte is for the closing zero GetWindowText writes. Its return value leaves that
    // zero out, so the resize after it brings the string to its real length.
    std::string typed(static_cast<std::size_t>(m_Input.GetWindowTextLength()) + 1, '\0');
    typed.resize(
        static_cast<std::size_t>(m_Input.GetWindowText(typed.data(), static_cast<int>(typed.size()))));
    // The line goes whole or not at all: one the core cannot send as a record stays in the input.
    const std::string text = Trimmed(typed);
    // A blank line or a panel without its sink stops here, with the input and the focus left as
    // they are.
    if (text.empty() || g_pRightViewSink == nullptr) {
        return;
    }
    tagChatFormat format{};
    format.crColor = m_ChatColor.GetColor();
    format.nSize = m_ChatColor.GetSize();
    format.bItalic = m_ChatColor.GetItalic();
    format.bBold = m_ChatColor.GetBold();
    format.bUnderline = m_ChatColor.GetUnderline();
    format.effects = tagChatEffect{1, 0, 0, 0};
    m_ChatColor.GetEffects(&format.effects);
    // The sink holds the target, not the combo box. A target that is the local player himself is
    // replaced by kEverybody.
    WORD target = g_pRightViewSink->vtbl->GetChatTarget(g_pRightViewSink);
    if (target == g_wLocalUserIndex) {
        target = kEverybody;
    }
    const bool sent =
        g_pRightViewSink->vtbl->SendChatText(g_pRightViewSink, text.c_str(), target, &format) != 0;
    // The focus goes to the combo box's inner edit, the window whose keys PreTranslateMessage
    // watches. It is moved whether or not the line went out, so the player can type on.
    const HWND edit = ::GetDlgItem(m_Input.GetSafeHwnd(), kComboEditId);
    ::SetFocus(edit != nullptr ? edit : m_Input.GetSafeHwnd());
    // Nothing went out (the link is down, the line too long): the player keeps what he typed.
    if (!sent) {
        // Puts back the text as typed, outer spaces included, and returns before the history is
        // touched, so the history gains no line that was refused.
        m_Input.SetWindowText(typed.c_str());
        return;
    }
    // The trimmed line is what is remembered, the same text that was sent.
    m_ChatHistory.Add(text.c_str());
    m_Input.SetWindowText("");
}

// Returns true in both cases, so that PreTranslateMessage swallows the key. If it went on, Up or
// Down would move the selection of the closed combo box, and the CBN_SELCHANGE from that would
// send a phrase.
bool CRightViewDlg::RecallSentLine(bool previous) {
    // Nothing sent yet: the typed line stays as it is.
    if (m_ChatHistory.IsEmpty()) {
        return true;
    }
    const std::string line = previous ? m_ChatHistory.Previous() : m_ChatHistory.Next();
    m_Input.SetWindowText(line.c_str());
    const HWND edit = ::GetDlgItem(m_Input.GetSafeHwnd(), kComboEditId);
    if (edit != nullptr) {
        // Equal start and end select nothing and put the caret behind the text: for "hello" both
        // are 5.
        const int end = static_cast<int>(line.size());
        ::SendMessage(edit, EM_SETSEL, end, end);
    }
    return true;
}

BOOL CRightViewDlg::PreTranslateMessage(MSG* pMsg) {
    // In the input line Enter sends, and Up and Down walk through the lines sent before.
    const HWND edit = ::GetDlgItem(m_Input.GetSafeHwnd(), kComboEditId);
    // With the list dropped down, Enter and the arrows belong to the list, so they are taken here
    // only while it is closed. The test on the message's window keeps keys for other controls out.
    if (pMsg->message == WM_KEYDOWN && edit != nullptr && pMsg->hwnd == edit && !m_Input.GetDroppedState()) {
        switch (pMsg->wParam) {
        case VK_RETURN:
            OnSend();
            // Enter is swallowed even when OnSend sent nothing; passed on, it would reach the
            // dialog's own handling of the default button.
            return TRUE;
        case VK_UP:
            return RecallSentLine(true);
        case VK_DOWN:
            return RecallSentLine(false);
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Takes finished markup and adds no font or length limit, unlike AppendNotice. Without a view the
// line is dropped, not kept for later.
void CRightViewDlg::AppendChatHtml(LPCSTR html) {
    if (m_pChatView != nullptr && html != nullptr) {
        m_pChatView->AppendHtml(html, TRUE, 0);
    }
}

std::string CRightViewDlg::NoticeHtml(LPCSTR text) {
    // The line stays within its limit by a shorter text, so that the markup around it stays whole.
    const std::size_t frame = platform::FormatString(kNoticeFormat, 255, 150, 0, "").size();
    // The text must not be null, which AppendNotice checks. The empty markup is 52 bytes long, so
    // 3999 - 52 = 3947 bytes remain for the text. Cutting the finished line instead could lose the
    // closing font tag.
    const std::string_view body = WholeMarkupPrefix(text, kNoticeLimit - frame);
    return platform::FormatString(kNoticeFormat, 255, 150, 0, std::string(body).c_str());
}

void CRightViewDlg::AppendNotice(LPCSTR text) {
    if (text != nullptr && text[0] != '\0' && m_pChatView != nullptr) {
        m_pChatView->AppendHtml(NoticeHtml(text).c_str(), TRUE, 0);
    }
}

// Goes through the input box on purpose: if the send fails, the phrase stays there for the player.
// Anything half typed is replaced.
void CRightViewDlg::SendPicked(const char* text) {
    m_Input.SetWindowText(text);
    OnSend();
}

// Returns true when the id belongs to the chat, even if nothing was done for this notification.
// False lets OnCommand offer the id to the user menu and then to the base dialog.
bool CRightViewDlg::OnChatCommand(UINT id, UINT code) {
    switch (id) {
    case kSend:
        OnSend();
        return true;
    case kInput:
        if (code == CBN_SELCHANGE) {
            const int chosen = m_Input.GetCurSel();
            if (chosen >= 0) {
                // The whole phrase, however long: one too long for a record stays in the input.
                std::string text(static_cast<std::size_t>(std::max(m_Input.GetLBTextLen(chosen), 0)) + 1,
                                 '\0');
                // The buffer is one byte longer than the reported length, for the closing zero.
                // GetLBTextLen gives a negative value on error, which the max turns into an empty
                // text.
                m_Input.GetLBText(chosen, text.data());
                text.resize(std::strlen(text.c_str()));
                // Must come before SendPicked: dropping the selection also clears the edit field,
                // and afterwards it would wipe a phrase kept there by a failed send. With no
                // selection left, choosing the same phrase again raises CBN_SELCHANGE again.
                m_Input.SetCurSel(-1);
                SendPicked(text.c_str());
            }
            m_Input.SetFocus();
        }
        return true;
    case kTarget:
        if (code == CBN_SELCHANGE) {
            OnTargetChange();
        }
        return true;
    case kColour:
    case kMenuColour:
        ChooseColour();
        return true;
    case kClear:
    case kMenuClear:
        ClearChat();
        return true;
    case kEmotion:
        ShowEmotionPicker();
        return true;
    case kPhrase:
        PickPhrase();
        return true;
    case kEffects:
    case kMore:
        ShowEffectsMenu();
        return true;
    case kSave:
    case kMenuSave:
        if (m_pChatView != nullptr) {
            m_pChatView->SaveToFile(0);
        }
        return true;
    case kStop:
    case kResume:
        if (m_pChatView != nullptr) {
            // One call serves both ids: the first argument is true for kResume and false for
            // kStop.
            m_pChatView->EnableDisplay(id == kResume, TRUE);
        }
        return true;
    case kSpeaker:
        if (g_pRightViewSink != nullptr) {
            g_pRightViewSink->vtbl->DoUserCommand(g_pRightViewSink, kUserLoudspeaker, 0, 0);
        }
        return true;
    case kCallAdmin:
        if (g_pRightViewSink != nullptr) {
            g_pRightViewSink->vtbl->DoCommand(g_pRightViewSink, kSinkCallAdmin);
        }
        return true;
    case kMenuBold:
        // Flips the stored setting, which OnSend reads for the next line and ShowEffectsMenu for
        // its check mark. The italic and underline cases work the same way.
        m_ChatColor.SetBold(!m_ChatColor.GetBold());
        return true;
    case kMenuItalic:
        m_ChatColor.SetItalic(!m_ChatColor.GetItalic());
        return true;
    case kMenuUnderline:
        m_ChatColor.SetUnderline(!m_ChatColor.GetUnderline());
        return true;
    case kMenuRolling:
    case kMenuFlame:
    case kMenuEngrave:
        ToggleEffect(id);
        return true;
    default:
        return false;
    }
}

// The chooser opens on the present colour, and if it is cancelled neither the setting nor the
// focus changes. The frame:: prefix is needed because this method has the same name and would hide
// the function.
void CRightViewDlg::ChooseColour() {
    COLORREF colour = m_ChatColor.GetColor();
    if (frame::ChooseColour(m_hWnd, &colour)) {
        m_ChatColor.SetColor(colour);
        m_Input.SetFocus();
    }
}

// The view pointer is tested after the question is answered, so what counts is whether a view
// exists at that moment.
void CRightViewDlg::ClearChat() {
    if (frame::ShowMessageBox(m_hWnd, "确实要清除屏幕上的聊天内容吗?", "注意",
                              frame::BoxKind::WarningYesNo) == frame::BoxAnswer::Yes &&
        m_pChatView != nullptr) {
        m_pChatView->Clear();
    }
}

// The chat channel creates the picker and is given the input's window; this method then places it
// above the emotion button and shows it. If the channel yields no living window, nothing is moved.
void CRightViewDlg::ShowEmotionPicker() {
    HWND popup = nullptr;
    if (m_pChatChannel == nullptr ||
        !m_pChatChannel->ShowEmotionPicker(m_hWnd, &popup, m_Input.GetSafeHwnd()) || !::IsWindow(popup)) {
        return;
    }
    RECT button{};
    RECT panel{};
    RECT picker{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kEmotion), &button);
    GetWindowRect(&panel);
    ::GetWindowRect(popup, &picker);
    const int width = picker.right - picker.left;
    const int height = picker.bottom - picker.top;
    // All three rectangles are in screen coordinates. With the button at 300, a picker 200 wide
    // and the panel ending at 400, 300 + 200 passes the edge, so x is 400 - 200 = 200. Its bottom
    // edge rests on the button's top.
    const int x = button.left + width > panel.right ? panel.right - width : button.left;
    ::SetWindowPos(popup, nullptr, x, button.top - height, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(popup, SW_SHOW);
}

void CRightViewDlg::PickPhrase() {
    // The picker offers the frame's phrases, those of the input's list (the game's, else the
    // built-in ones), handed in the buffer one a line: as many whole phrases as it holds.
    char phrase[1024] = {};
    std::string offered;
    for (int i = 0; i < m_Input.GetCount(); ++i) {
        std::string text(static_cast<std::size_t>(std::max(m_Input.GetLBTextLen(i), 0)) + 1, '\0');
        m_Input.GetLBText(i, text.data());
        text.resize(std::strlen(text.c_str()));
        // Counts the line feed and keeps the last byte for the closing zero. After 1000 bytes a
        // phrase of 22 makes 1023 and fits; one of 23 makes 1024 and ends the list, even if a
        // later phrase were shorter.
        if (offered.size() + text.size() + 1 >= sizeof(phrase)) {
            break;
        }
        offered += text + "\n";
    }
    // The buffer was zeroed, so the copied text is terminated without a further step.
    std::memcpy(phrase, offered.data(), offered.size());
    if (m_pChatChannel != nullptr && m_pChatChannel->PickPhrase(phrase, sizeof(phrase))) {
        // The same buffer brings the choice back, so a closing zero is forced before it is read as
        // a string.
        phrase[sizeof(phrase) - 1] = '\0';
        SendPicked(phrase);
    }
}

// The template has to be registered before LoadMenu can find it. The menu is loaded on first use
// and kept until OnDestroy, so the marks from last time must be set anew below.
void CRightViewDlg::ShowEffectsMenu() {
    RegisterEffectsMenu();
    if (m_EffectsMenu.GetSafeHmenu() == nullptr && !m_EffectsMenu.LoadMenu(kEffectsMenu)) {
        return;
    }
    CMenu* popup = m_EffectsMenu.GetSubMenu(0);
    if (popup == nullptr) {
        return;
    }
    tagChatEffect effects{};
    m_ChatColor.GetEffects(&effects);
    // Sets or clears a mark explicitly, since the menu is reused. An effect counts as on only if
    // its own field and cbPresent are both nonzero.
    const auto check = [popup](UINT id, bool on) {
        popup->CheckMenuItem(id, on ? MF_CHECKED : MF_UNCHECKED);
    };
    check(kMenuRolling, effects.cbPresent != 0 && effects.nRolling != 0);
    check(kMenuFlame, effects.cbPresent != 0 && effects.nFlame != 0);
    check(kMenuEngrave, effects.cbPresent != 0 && effects.nEngrave != 0);
    check(kMenuBold, m_ChatColor.GetBold() != FALSE);
    check(kMenuItalic, m_ChatColor.GetItalic() != FALSE);
    check(kMenuUnderline, m_ChatColor.GetUnderline() != FALSE);
    RECT more{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kMore), &more);
    // Opens at the top right corner of the "more" button. The choice arrives as a WM_COMMAND to
    // this dialog and so passes through OnCommand to OnChatCommand.
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, more.right, more.top, this);
}

// Reads the whole record, flips one field and writes it back, so the other effects keep their
// state. An id that is neither rolling nor flame is taken as engrave; a new effect needs a branch
// of its own.
void CRightViewDlg::ToggleEffect(UINT id) {
    tagChatEffect effects{};
    m_ChatColor.GetEffects(&effects);
    // The record is packed: its fields are copied, never referred to.
    if (id == kMenuRolling) {
        effects.nRolling = effects.nRolling == 0;
    } else if (id == kMenuFlame) {
        effects.nFlame = effects.nFlame == 0;
    } else {
        effects.nEngrave = effects.nEngrave == 0;
    }
    // Without this mark ShowEffectsMenu would show the effect just switched on as off.
    effects.cbPresent = 1;
    m_ChatColor.SetEffects(&effects);
}

// Turns a link's decimal user id into the user, or posts the "user has left" notice and returns
// null, so callers need no message of their own. Text without leading digits reads as 0. A player
// must also be present; someone who is not a player needs only to be found.
IClientUserInfo* CRightViewDlg::PresentUser(LPCSTR userId) {
    IClientUserInfo* user = nullptr;
    const DWORD id = static_cast<DWORD>(std::strtoul(userId != nullptr ? userId : "", nullptr, 10));
    if (g_pRightViewSink == nullptr || !g_pRightViewSink->vtbl->FindUserByID(g_pRightViewSink, id, &user) ||
        user == nullptr || (user->vtbl->IsPlayer(user) && !user->vtbl->IsPresentPlayer(user))) {
        AppendNotice(kUserGone);
        return nullptr;
    }
    return user;
}

void CRightViewDlg::OnLinkClicked(LPCSTR keyword, LPCSTR value) {
    std::string word = Lowered(keyword);
    // Drops one closing slash, so "User/" and "user" both match "user" below.
    if (!word.empty() && word.back() == '/') {
        word.pop_back();
    }
    const std::string argument = Lowered(value);
    if (g_pRightViewSink == nullptr) {
        return;
    }
    if (word == "user") {
        IClientUserInfo* user = PresentUser(argument.c_str());
        if (user == nullptr) {
            return;
        }
        const WORD userIndex = user->vtbl->GetUserIndex(user);
        // The target is set in the sink because OnSend reads it from there; SelectTarget then gets
        // the same index for the panel's side.
        g_pRightViewSink->vtbl->SetChatTarget(g_pRightViewSink, userIndex);
        SelectTarget(userIndex);
        char name[64] = {};
        user->vtbl->GetUserName(user, name, sizeof(name));
        // The name travels as an integer holding the address of a local buffer, which is valid
        // only until this method returns.
        g_pRightViewSink->vtbl->DoUserCommand(g_pRightViewSink, kUserShowPropsByName,
                                              reinterpret_cast<INT_PTR>(name), 0);
    } else if (word == "showspeaker") {
        g_pRightViewSink->vtbl->DoUserCommand(g_pRightViewSink, kUserLoudspeaker, 0, 0);
    } else if (word == "specialprop") {
        g_pRightViewSink->vtbl->DoUserCommand(g_pRightViewSink, kUserSpecialProp,
                                              std::strtol(argument.c_str(), nullptr, 10), 0);
    }
}

// Compares the keyword exactly, with no lowering and no slash removed, and acts on user links
// alone. The position passed in is not used.
void CRightViewDlg::OnLinkMenu(int, int, LPCSTR keyword, LPCSTR value) {
    if (keyword == nullptr || std::strcmp(keyword, "user") != 0) {
        return;
    }
    if (IClientUserInfo* user = PresentUser(value)) {
        ShowUserMenu(user->vtbl->GetUserIndex(user));
    }
}

void CRightViewDlg::OpenUrl(LPCSTR url) {
    if (g_pRightViewSink != nullptr) {
        g_pRightViewSink->vtbl->OpenURL(g_pRightViewSink, url);
    }
}

int CRightViewDlg::OnSettingChanged(int, int**) {
    return 0;
}
