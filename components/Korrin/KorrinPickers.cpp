/*
 * Shows two popup pickers for a chat input: a grid of emotion pictures that writes the chosen code
 * into the input itself, and a phrase list that returns the choice to its caller. The grid is
 * modeless: its object lives on the heap, belongs to its window and goes with it on WM_NCDESTROY.
 * The list is modal: its object lives on the stack of PickPhraseModal, whose message loop runs
 * until End marks it done. Both windows get their object's pointer in GWLP_USERDATA only after
 * CreateWindowEx returns. An emotion's index in EmotionCodes is also its grid cell and its place
 * in the picture strip.
 */
#include "components/Korrin/KorrinPickers.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/sys/Profile.h"
#include "platform/user/Focus.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Rects.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace korrin {

namespace {

constexpr char kEmotionClass[] = "KorrinEmotionPicker";
constexpr char kPhraseClass[] = "KorrinPhrasePicker";
constexpr int kPad = 2;
// The 4 extra pixels are 2 on each side of the picture, which is why Paint draws it at the cell's
// corner plus 2.
constexpr int kSpot = kEmotionCell + 4; // a cell with its frame
constexpr int kPhraseHeight = 18;
constexpr int kPhraseWidth = 280;
// Bounds both phrase sources, and with them the list's height: 50 rows make 50 * 18 + 4 = 904
// pixels.
constexpr int kMaxPhrases = 50;
constexpr COLORREF kBack = RGB(240, 248, 255);
constexpr COLORREF kHot = RGB(153, 204, 255);
constexpr COLORREF kFrame = RGB(41, 138, 222);
// Picture pixels of this exact colour are left undrawn, so the background or the highlight shows
// through.
constexpr COLORREF kKey = RGB(255, 0, 255);

const char* const kOwnPhrases[] = {
    "大家好，很高兴见到各位！", "和你合作真是太愉快啦",      "快点出，我等到花儿都谢了",
    "不要走，决战打到天亮",     "再见了，我会想念大家的...",
};

// Finds the window that will own a popup; an owned popup stays above its owner and is destroyed
// with it. Null gives null, and a window without a root found is returned itself.
HWND TopLevelOf(HWND window) {
    HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    return root != nullptr ? root : window;
}

// The border is one pixel wide and lies inside the rectangle, so framing one cell leaves its
// neighbours untouched.
void FillFrame(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillBox(HDC dc, const RECT& rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// ---- the emotion grid ----

class CEmotionPicker {
public:
    // Takes over the bitmap, which may be null, and deletes it with the object.
    CEmotionPicker(HWND input, HBITMAP pictures) : m_hInput(input), m_hPictures(pictures) {}
    ~CEmotionPicker() {
        if (m_hPictures != nullptr) {
            DeleteObject(m_hPictures);
        }
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    static HWND s_hOpen; // the one grid open

private:
    int Count() const { return static_cast<int>(EmotionCodes().size()); }
    int CellAt(int x, int y) const;
    RECT CellRect(int cell) const;
    void SetHot(int cell);
    void Pick(int cell);
    void Paint();

    // Not owned: it may be destroyed while the grid is open, so Pick tests it with IsWindow first.
    HWND m_hInput;
    HBITMAP m_hPictures;
    // Kept in range by SetHot; starting at 0 lets Return pick the first emotion at once.
    int m_nHot = 0;
};

HWND CEmotionPicker::s_hOpen = nullptr;

// Cells run left to right, then down: cell 0 is at (2, 2), and cell kEmotionColumns starts the
// second row at (2, 2 + kSpot).
RECT CEmotionPicker::CellRect(int cell) const {
    const int x = kPad + cell % kEmotionColumns * kSpot;
    const int y = kPad + cell / kEmotionColumns * kSpot;
    return RECT{x, y, x + kSpot, y + kSpot};
}

// The inverse of CellRect, or -1 where no cell is. The test against kPad comes first because
// division rounds towards zero: x = 1 would give (1 - 2) / kSpot = 0, the first column. Without
// the column test, a point right of the grid would count as a cell of the next row.
int CEmotionPicker::CellAt(int x, int y) const {
    if (x < kPad || y < kPad) {
        return -1;
    }
    const int column = (x - kPad) / kSpot;
    const int cell = (y - kPad) / kSpot * kEmotionColumns + column;
    return column < kEmotionColumns && cell < Count() ? cell : -1;
}

// Ignores anything outside the grid, including the -1 of CellAt, so the highlight stays put when
// the mouse is on the margin or an arrow key would leave the grid. Left from the first cell of a
// row goes to the last cell of the row above.
void CEmotionPicker::SetHot(int cell) {
    if (cell >= 0 && cell < Count() && cell != m_nHot) {
        m_nHot = cell;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CEmotionPicker::Pick(int cell) {
    if (cell < 0 || cell >= Count()) {
        return;
    }
    // The code joins what is typed already, at its end, and the input takes the keys again.
    if (m_hInput != nullptr && IsWindow(m_hInput)) {
        char text[1024]{};
        GetWindowText(m_hInput, text, sizeof text);
        const std::string joined = std::string(text) + EmotionCodes()[static_cast<std::size_t>(cell)];
        // Focus first: a combo selects all of its text when it gets it, and typing would replace
        // the pick. Then the caret at the end, for an edit and for an editable combo alike.
        SetFocus(m_hInput);
        SetWindowText(m_hInput, joined.c_str());
        const auto end = static_cast<WPARAM>(joined.size());
        SendMessage(m_hInput, EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessage(m_hInput, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
    }
    // WM_NCDESTROY arrives before this call returns and deletes the object, so no member may be
    // used after it.
    DestroyWindow(m_hWnd);
}

void CEmotionPicker::Paint() {
    const CFilledPaint paint(m_hWnd, kBack);
    const HDC dc = paint.GetDC();
    if (dc == nullptr) {
        return;
    }
    FillFrame(dc, paint.Client(), kFrame);
    // Source stays null without pictures or a memory DC, and the loop then draws text instead.
    HDC source = m_hPictures != nullptr ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ old = source != nullptr ? SelectObject(source, m_hPictures) : nullptr;
    for (int cell = 0; cell < Count(); ++cell) {
        const RECT spot = CellRect(cell);
        if (cell == m_nHot) {
            FillBox(dc, spot, kHot);
            FillFrame(dc, spot, kFrame);
        }
        if (source != nullptr) {
            // The strip holds the pictures side by side, so that of cell 3 begins at 3 *
            // kEmotionCell. The highlight must be painted before this.
            TransparentBlt(dc, spot.left + 2, spot.top + 2, kEmotionCell, kEmotionCell, source,
                           cell * kEmotionCell, 0, kEmotionCell, kEmotionCell, kKey);
        } else {
            // Without the pictures the codes stand in the cells.
            RECT text = spot;
            SetTextColor(dc, RGB(0, 0, 0));
            const std::string& code = EmotionCodes()[static_cast<std::size_t>(cell)];
            // Starting one byte in and dropping two from the length removes the brackets: "[酷]"
            // shows as the character between them.
            DrawText(dc, code.c_str() + 1, static_cast<int>(code.size()) - 2, &text,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if (source != nullptr) {
        // The bitmap must leave the DC before the destructor can delete it, as GDI does not delete
        // a selected bitmap.
        SelectObject(source, old);
        DeleteDC(source);
    }
}

LRESULT CEmotionPicker::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    // Claims the erasing as done, since Paint fills the whole background; erasing as well would
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        SetHot(CellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        Pick(CellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_ESCAPE:
            DestroyWindow(m_hWnd);
            return 0;
        case VK_RETURN:
            Pick(m_nHot);
            return 0;
        case VK_LEFT:
            SetHot(m_nHot - 1);
            return 0;
        case VK_RIGHT:
            SetHot(m_nHot + 1);
            return 0;
        case VK_UP:
            SetHot(m_nHot - kEmotionColumns);
            return 0;
        case VK_DOWN:
            SetHot(m_nHot + kEmotionColumns);
            return 0;
        default:
            return 0;
        }
    case WM_ACTIVATE:
        // A click anywhere else closes the grid.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Posted, not called directly: SetFocus in Pick deactivates the grid while Pick is
            // still running, and destroying the window here would delete the object under it.
            PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(m_hWnd);
        return 0;
    // The window's last message, so the object ends here. The user data is cleared first so that
    // it never holds a dead pointer, and the handle is copied because DefWindowProc needs it after
    // the delete.
    case WM_NCDESTROY: {
        if (s_hOpen == m_hWnd) {
            s_hOpen = nullptr;
        }
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        const HWND window = m_hWnd;
        delete this;
        return DefWindowProc(window, message, wParam, lParam);
    }
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

// ---- the phrase list ----

class CPhrasePicker {
public:
    explicit CPhrasePicker(const std::vector<std::string>& phrases) : m_Phrases(phrases) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    // Ends the loop in PickPhraseModal; End sets it.
    bool m_bDone = false;
    // A row of the phrases, or -1 for no choice.
    int m_nPicked = -1;

private:
    int Count() const { return static_cast<int>(m_Phrases.size()); }
    void SetHot(int row);
    void End(int picked);
    void Paint();

    // A reference, not a copy: the caller's vector must stay alive and unchanged while the list is
    // open.
    const std::vector<std::string>& m_Phrases;
    int m_nHot = 0;
};

void CPhrasePicker::SetHot(int row) {
    if (row >= 0 && row < Count() && row != m_nHot) {
        m_nHot = row;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// Only the first call counts. Hiding the window deactivates it, and WM_ACTIVATE then calls End(-1)
// from inside ShowWindow. After a click on row 2 that second call finds m_bDone set and leaves
// m_nPicked at 2, so the flag must be set before the hiding.
void CPhrasePicker::End(int picked) {
    if (!m_bDone) {
        m_bDone = true;
        m_nPicked = picked;
        ShowWindow(m_hWnd, SW_HIDE);
    }
}

void CPhrasePicker::Paint() {
    const CFilledPaint paint(m_hWnd, kBack);
    const HDC dc = paint.GetDC();
    if (dc == nullptr) {
        return;
    }
    FillFrame(dc, paint.Client(), kFrame);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int row = 0; row < Count(); ++row) {
        // Row 2 covers y from 2 + 2 * 18 = 38 up to 56. The highlight uses this full width, and
        // only the text is then moved 4 pixels in.
        RECT line{kPad, kPad + row * kPhraseHeight, paint.Client().right - kPad,
                  kPad + (row + 1) * kPhraseHeight};
        if (row == m_nHot) {
            FillBox(dc, line, kHot);
        }
        line.left += 4;
        const std::string& phrase = m_Phrases[static_cast<std::size_t>(row)];
        DrawText(dc, phrase.c_str(), static_cast<int>(phrase.size()), &line,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

LRESULT CPhrasePicker::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Valid only for mouse messages, whose lParam holds the point. y = 40 gives 38 / 18 = row 2,
    // and y = 1 gives -1. The result can lie past the last row, so SetHot and the click handler
    // check it against Count.
    const auto rowAt = [&] {
        const int y = GET_Y_LPARAM(lParam) - kPad;
        return y < 0 ? -1 : y / kPhraseHeight;
    };
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        SetHot(rowAt());
        return 0;
    case WM_LBUTTONUP: {
        const int row = rowAt();
        if (row >= 0 && row < Count()) {
            End(row);
        }
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_ESCAPE:
            End(-1);
            return 0;
        case VK_RETURN:
            End(m_nHot);
            return 0;
        case VK_UP:
            SetHot(m_nHot - 1);
            return 0;
        case VK_DOWN:
            SetHot(m_nHot + 1);
            return 0;
        default:
            return 0;
        }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            End(-1);
        }
        return 0;
    // Treated as a cancel and not passed to DefWindowProc, which would destroy the window;
    // PickPhraseModal does that after its loop.
    case WM_CLOSE:
        End(-1);
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// Built at the first call and kept, so references to it stay valid. The order must match the
// picture strip: a code added or moved here needs its picture added or moved too.
const std::vector<std::string>& EmotionCodes() {
    static const std::vector<std::string> codes = {
        "[微笑]", "[大笑]", "[害羞]", "[得意]", "[流泪]", "[发怒]", "[惊讶]", "[酷]",
        "[睡觉]", "[疑问]", "[再见]", "[握手]", "[鼓掌]", "[玫瑰]", "[爱心]", "[咖啡]",
    };
    return codes;
}

// Finds the code that starts earliest at or after `from`, not the first in the table. In
// "a[大笑][微笑]" code 0 is found first, then code 1 at place 1 replaces it, so the result is 1 with
// *at = 1. An absent code gives npos, which is never below `first`; with none found the result is
// -1 and *at is npos.
int FindEmotion(const std::string& text, std::size_t from, std::size_t* at) {
    int found = -1;
    std::size_t first = std::string::npos;
    const auto& codes = EmotionCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::size_t place = text.find(codes[i], from);
        if (place < first) {
            first = place;
            found = static_cast<int>(i);
        }
    }
    if (at != nullptr) {
        *at = first;
    }
    return found;
}

// Null when the file cannot be loaded; otherwise the caller owns the bitmap. A backslash is added
// only where the folder lacks one, and an empty folder leaves a relative path.
HBITMAP LoadEmotionPictures(const std::string& programFolder) {
    const std::string path = programFolder +
                             (programFolder.empty() || programFolder.back() == '\\' ? "" : "\\") +
                             "ChatEmotion\\EMOTIONS.BMP";
    return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// Reads keys "1", "2" and so on, stopping at the first missing or empty one: with 1, 2 and 4
// present, only two phrases are read. The result is never empty, because the built-in phrases
// stand in when none is read.
std::vector<std::string> LoadPhrases(const std::string& programFolder) {
    std::vector<std::string> phrases;
    const std::string file = programFolder +
                             (programFolder.empty() || programFolder.back() == '\\' ? "" : "\\") +
                             "ChatPhrase.ini";
    for (int i = 1; i <= kMaxPhrases; ++i) {
        char phrase[128]{};
        GetPrivateProfileString("Phrases", std::to_string(i).c_str(), "", phrase, sizeof phrase,
                                file.c_str());
        if (phrase[0] == '\0') {
            break;
        }
        phrases.emplace_back(phrase);
    }
    if (phrases.empty()) {
        phrases.assign(std::begin(kOwnPhrases), std::end(kOwnPhrases));
    }
    return phrases;
}

// Takes one phrase a line, with "\n" or "\r\n" endings; "a\r\n\nb" gives "a" and "b". Empty lines
// are skipped and do not count towards the limit.
std::vector<std::string> SplitPhrases(std::string_view lines) {
    std::vector<std::string> phrases;
    while (!lines.empty() && phrases.size() < static_cast<std::size_t>(kMaxPhrases)) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        std::string_view phrase = lines.substr(0, end);
        if (!phrase.empty() && phrase.back() == '\r') {
            phrase.remove_suffix(1);
        }
        if (!phrase.empty()) {
            phrases.emplace_back(phrase);
        }
        // The last line may have no line break; end + 1 would then pass the end of the view, which
        // remove_prefix does not allow.
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    return phrases;
}

// Returns the window hidden at (0, 0), or null on failure; nothing here places or shows it. A grid
// already open is destroyed first, which also clears s_hOpen before the new handle goes in.
HWND CreateEmotionPicker(HWND owner, HWND input, const std::string& programFolder) {
    if (!RegisterUserDataWindowClass<CEmotionPicker>(kEmotionClass)) {
        return nullptr;
    }
    if (CEmotionPicker::s_hOpen != nullptr) {
        DestroyWindow(CEmotionPicker::s_hOpen);
    }
    auto* picker = new CEmotionPicker(input, LoadEmotionPictures(programFolder));
    const int count = static_cast<int>(EmotionCodes().size());
    // Rounds up so that a part-filled last row gets its height: 16 codes in 5 columns would take
    // (16 + 4) / 5 = 4 rows.
    const int rows = (count + kEmotionColumns - 1) / kEmotionColumns;
    picker->m_hWnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kEmotionClass, "", WS_POPUP, 0, 0,
                                    kEmotionColumns * kSpot + 2 * kPad, rows * kSpot + 2 * kPad,
                                    TopLevelOf(owner), nullptr, nullptr, nullptr);
    if (picker->m_hWnd == nullptr) {
        // The window never got the pointer, so WM_NCDESTROY cannot free the object.
        delete picker;
        return nullptr;
    }
    SetWindowLongPtr(picker->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picker));
    CEmotionPicker::s_hOpen = picker->m_hWnd;
    return picker->m_hWnd;
}

// Blocks until a choice or a cancel while still dispatching the thread's other messages. The owner
// is not disabled: activating it deactivates the list, which cancels it. Returns true only with
// *picked set; an empty list, a failed window, a cancel or a null `picked` gives false.
bool PickPhraseModal(HWND owner, const std::vector<std::string>& phrases, std::string* picked) {
    if (phrases.empty() || !RegisterUserDataWindowClass<CPhrasePicker>(kPhraseClass)) {
        return false;
    }
    CPhrasePicker picker(phrases);
    const int height = static_cast<int>(phrases.size()) * kPhraseHeight + 2 * kPad;
    // Above the cursor, which is on the button just pressed, and inside the screen.
    POINT at{};
    GetCursorPos(&at);
    // On a screen 1920 wide, a cursor at 1800 is pulled back to 1920 - 280 = 1640. The inner max
    // keeps the upper bound from falling below 0, which clamp requires.
    const int x = std::clamp<int>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - kPhraseWidth));
    const int y = std::clamp<int>(at.y - height, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    picker.m_hWnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPhraseClass, "", WS_POPUP, x, y,
                                   kPhraseWidth, height, TopLevelOf(owner), nullptr, nullptr, nullptr);
    if (picker.m_hWnd == nullptr) {
        return false;
    }
    // Read before the list is shown, since showing and activating it moves the focus.
    const HWND focus = GetFocus();
    SetWindowLongPtr(picker.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&picker));
    ShowWindow(picker.m_hWnd, SW_SHOW);
    SetActiveWindow(picker.m_hWnd);
    SetFocus(picker.m_hWnd);
    MSG msg{};
    while (!picker.m_bDone) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The program is ending: the quit goes on to the loop that waits for it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The picker is on this stack frame, so its pointer is withdrawn before DestroyWindow sends
    // its last messages.
    SetWindowLongPtr(picker.m_hWnd, GWLP_USERDATA, 0);
    DestroyWindow(picker.m_hWnd);
    // The loop dispatched messages for other windows too, so the old focus window may be gone by
    // now.
    if (focus != nullptr && IsWindow(focus)) {
        SetFocus(focus);
    }
    if (picker.m_nPicked < 0 || picked == nullptr) {
        return false;
    }
    *picked = phrases[static_cast<std::size_t>(picker.m_nPicked)];
    return true;
}

} // namespace korrin
