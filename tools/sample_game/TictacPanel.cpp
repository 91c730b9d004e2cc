/*
 * Holds the list of users the frame reports and draws it as a column of names. The frame calls in
 * through a table of function pointers: adding or removing a user changes the vector and
 * invalidates the window, which leads to a later paint. Names are not stored but asked of the
 * frame on each paint. Painting and the hit test both derive a row from the vector's order and the
 * same row height, so the two must change together.
 */
#include "tools/sample_game/TictacPanel.h"

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Paint.h"

#include <algorithm>

namespace {

constexpr COLORREF kStripFace = RGB(214, 228, 240);
constexpr COLORREF kStripText = RGB(20, 40, 70);

// The downcast holds because only TictacPanel's constructor installs this table.
TictacPanel& Panel(IRightView* self) {
    return *static_cast<TictacPanel*>(self);
}

void Repaint(TictacPanel& panel) {
    // Users can be added before a window is set; the list then changes without a repaint. In Win32
    // a null handle here would invalidate all windows.
    if (panel.window != nullptr) {
        InvalidateRect(panel.window, nullptr, FALSE);
    }
}

// The lambdas capture nothing, so they convert to plain function pointers; their state comes in
// through `self`.
const IRightViewVtbl kPanelTable = {
    .Initialize = [](IRightView* self, IQuillet* frame, IRightViewSink* sink, int, int) -> BOOL {
        Panel(self).frame = frame;
        Panel(self).sink = sink;
        return frame != nullptr && sink != nullptr;
    },
    .SetLocalUser = [](IRightView*, WORD, const char*) -> BOOL { return TRUE; },
    .AddUser =
        [](IRightView* self, WORD userIndex) {
            auto& users = Panel(self).users;
            // A user reported twice keeps his one row and his place.
            if (std::find(users.begin(), users.end(), userIndex) == users.end()) {
                users.push_back(userIndex);
            }
            Repaint(Panel(self));
        },
    .RemoveUser =
        [](IRightView* self, WORD userIndex, BOOL) {
            // An unknown index erases nothing; otherwise the rows below move up.
            std::erase(Panel(self).users, userIndex);
            Repaint(Panel(self));
        },
    .UpdateUser = [](IRightView* self, WORD) { Repaint(Panel(self)); },
    .AppendChatHtml = [](IRightView*, const char*) {},
    .HighlightUser = [](IRightView*, WORD, WORD) {},
    .SetAdUrl = [](IRightView*, const char*) {},
    .GetChatView = [](IRightView*) -> IChatView* { return nullptr; },
    .SetChatChannel = [](IRightView*, IChatChannel*) {},
    .OnRoomEntered = [](IRightView*) {},
    .SetSeatAway = [](IRightView*, int) {},
    .ClearSeatAway = [](IRightView*, int) {},
    .Destroy = [](IRightView*) {},
    .GetComponentContext = [](IRightView*, void**) -> BOOL { return FALSE; },
    .OnSeatMouse = [](IRightView*, int, UINT) -> BOOL { return FALSE; },
    .OnChatData = [](IRightView*, const void*, int) {},
    .ShowSeatPropertyAvatar = [](IRightView*, int, int, int) {},
    .GetUserListWindow = [](IRightView*) -> HWND { return nullptr; },
    .GetUserNameAt =
        [](IRightView*, char* buffer, int size, HWND) {
            if (buffer != nullptr && size > 0) {
                buffer[0] = '\0';
            }
        },
    .GetPropertyBarWindow = [](IRightView*) -> HWND { return nullptr; },
    .RefreshUserIcon = [](IRightView*, int) { return 0; },
    .Command = [](IRightView*, int, UINT_PTR, void*) -> INT_PTR { return 0; },
};

} // namespace

TictacPanel::TictacPanel() : IRightView{&kPanelTable} {}

RECT TictacPanelRect(const RECT& client) {
    // The strip takes at most half the width: at 320 it spans 160 to 320, at 319 it is empty at
    // the right edge and the board keeps everything.
    if (client.right - client.left < 2 * kTictacPanelWidth) {
        return {client.right, client.top, client.right, client.bottom};
    }
    return {client.right - kTictacPanelWidth, client.top, client.right, client.bottom};
}

WORD TictacPanelUserAt(const TictacPanel& panel, const RECT& strip, int x, int y) {
    // Points above the strip must go first: -5 / 24 truncates to 0 and would hit the first row.
    if (x < strip.left || x >= strip.right || y < strip.top) {
        return 0xFFFF;
    }
    // With the top at 0, y = 50 gives row 2, the third user.
    const std::size_t row = static_cast<std::size_t>((y - strip.top) / kTictacPanelRow);
    return row < panel.users.size() ? panel.users[row] : 0xFFFF;
}

void PaintTictacPanel(HDC dc, const TictacPanel& panel, const RECT& strip) {
    if (strip.right <= strip.left) {
        return;
    }
    HBRUSH face = CreateSolidBrush(kStripFace);
    FillRect(dc, &strip, face);
    DeleteObject(face);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kStripText);
    int top = strip.top;
    for (WORD index : panel.users) {
        // A row for every user the frame added, so that rows and users stay in step.
        IClientUserInfo* user = nullptr;
        // Zeroed, so a failed lookup draws a blank row.
        char name[64] = {};
        if (panel.frame != nullptr && panel.frame->vtbl->GetUserInfo(panel.frame, index, &user)) {
            user->vtbl->GetUserName(user, name, sizeof(name));
        }
        RECT row{strip.left + 8, top, strip.right - 4, top + kTictacPanelRow};
        // DT_NOPREFIX keeps an ampersand in a name from turning into an underline.
        DrawText(dc, name, -1, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        top += kTictacPanelRow;
    }
}
