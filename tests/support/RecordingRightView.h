/*
 * Implements the panel interface as a static table of captureless lambdas that write into one
 * Record per object. The constructor hands the table to the IRightView base; each recording call
 * arrives with an IRightView pointer, which Of casts back to reach the record. Tests read the
 * record through Log, and may set chatView there to choose what GetChatView answers. Calls that
 * record nothing do nothing or give a fixed answer. The record has no lock.
 */
#pragma once
// A right-hand panel that keeps what the core gives it (the local user, the users shown, the chat
// lines, the advertisement address, the seats marked away, the commands), so that the core's roads
// run without windows and tests can look at them.

#include "frame/base/RightViewInterface.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace test {

class RecordingRightView : public IRightView {
public:
    struct Record {
        int chairCount = 0;
        // Stays 0xFFFF until SetLocalUser runs; RemoveUser compares against it to tell the local
        // player from the others.
        WORD localUser = 0xFFFF;
        std::string localName;
        // A set, so a user added twice is listed once, while updates below keeps repeats and their
        // order.
        std::set<WORD> users;
        std::vector<WORD> updates;
        std::vector<std::string> chat;
        std::string adUrl;
        std::set<int> awayChairs;
        std::vector<int> iconRefreshes; // the chair of each user icon redrawn
        std::vector<int> commands;
        // Each command as "code argument data": the data as its value when it is a small number,
        // "p" for a pointer.
        std::vector<std::string> commandCalls;
        std::vector<std::vector<BYTE>> chatData;
        int roomEntered = 0;
        IChatView* chatView = nullptr; // what the panel gives the core as its chat view
    };

    RecordingRightView();
    RecordingRightView(const RecordingRightView&) = delete;
    RecordingRightView& operator=(const RecordingRightView&) = delete;

    Record& Log() { return m_Record; }

private:
    friend struct RecordingRightViewTable;
    Record m_Record;
};

// The longest address the panel keeps.
inline constexpr std::size_t kMaxAdUrl = 259;

// Of needs the complete class for its cast, so the table follows the class, and the constructor,
// which takes the table's address, follows both. The cast is unchecked: self must be a
// RecordingRightView.
struct RecordingRightViewTable {
    static RecordingRightView::Record& Of(IRightView* self) {
        return static_cast<RecordingRightView*>(self)->m_Record;
    }

    static constexpr IRightViewVtbl kTable = {
        .Initialize = [](IRightView* self, IQuillet* frame, IRightViewSink*, int, int chairCount) -> BOOL {
            // Without a frame the call is refused and the chair count stays as it was.
            if (frame == nullptr) {
                return FALSE;
            }
            Of(self).chairCount = chairCount;
            return TRUE;
        },
        .SetLocalUser = [](IRightView* self, WORD userIndex, const char* name) -> BOOL {
            Of(self).localUser = userIndex;
            // Keeps at most 63 bytes and reads no further, so a 70-byte name is cut to its first
            // 63; null gives an empty name.
            Of(self).localName = name != nullptr ? std::string(name, strnlen(name, 63)) : std::string();
            return TRUE;
        },
        .AddUser = [](IRightView* self, WORD userIndex) { Of(self).users.insert(userIndex); },
        .RemoveUser =
            [](IRightView* self, WORD userIndex, BOOL) {
                // The local player's leaving clears the whole panel.
                if (userIndex == Of(self).localUser) {
                    // Only the user list is emptied; localUser, localName and the other lists stay
                    // for the test to read.
                    Of(self).users.clear();
                } else {
                    Of(self).users.erase(userIndex);
                }
            },
        .UpdateUser = [](IRightView* self, WORD userIndex) { Of(self).updates.push_back(userIndex); },
        .AppendChatHtml =
            [](IRightView* self, const char* html) {
                // Null adds no line, but an empty string is kept as an empty line.
                if (html != nullptr) {
                    Of(self).chat.emplace_back(html);
                }
            },
        .HighlightUser = [](IRightView*, WORD, WORD) {},
        .SetAdUrl =
            [](IRightView* self, const char* url) {
                // A 300-byte address is kept as its first 259 bytes, and null clears the one set
                // before.
                Of(self).adUrl = url != nullptr ? std::string(url, strnlen(url, kMaxAdUrl)) : std::string();
            },
        .GetChatView = [](IRightView* self) { return Of(self).chatView; },
        .SetChatChannel = [](IRightView*, IChatChannel*) {},
        .OnRoomEntered = [](IRightView* self) { ++Of(self).roomEntered; },
        .SetSeatAway = [](IRightView* self, int chair) { Of(self).awayChairs.insert(chair); },
        .ClearSeatAway = [](IRightView* self, int chair) { Of(self).awayChairs.erase(chair); },
        .Destroy = [](IRightView*) {},
        .GetComponentContext = [](IRightView*, void** out) -> BOOL {
            // The caller's pointer is set to null as well, so it never holds a stale value after
            // the FALSE.
            if (out != nullptr) {
                *out = nullptr;
            }
            return FALSE;
        },
        .OnSeatMouse = [](IRightView*, int, UINT) -> BOOL { return FALSE; },
        .OnChatData =
            [](IRightView* self, const void* data, int length) {
                // Empty or null data is skipped, so no entry in chatData is empty. The bytes are
                // copied, and the caller may reuse its buffer.
                if (data != nullptr && length > 0) {
                    const BYTE* bytes = static_cast<const BYTE*>(data);
                    Of(self).chatData.emplace_back(bytes, bytes + length);
                }
            },
        .ShowSeatPropertyAvatar = [](IRightView*, int, int, int) {},
        .GetUserListWindow = [](IRightView*) -> HWND { return nullptr; },
        .GetUserNameAt =
            [](IRightView*, char* buffer, int size, HWND) {
                // Leaves a terminated empty string, so the caller can read its buffer as text.
                if (buffer != nullptr && size > 0) {
                    buffer[0] = '\0';
                }
            },
        .GetPropertyBarWindow = [](IRightView*) -> HWND { return nullptr; },
        .RefreshUserIcon =
            [](IRightView* self, int chair) {
                Of(self).iconRefreshes.push_back(chair);
                return -1;
            },
        .Command = [](IRightView* self, int code, UINT_PTR argument, void* data) -> INT_PTR {
            Of(self).commands.push_back(code);
            // The data argument may carry a plain number instead of an address. Code 5 with
            // argument 2 and data 7 gives "5 2 7", and null data gives "5 2 0"; from 65536 up it
            // becomes "5 2 p", since an address would differ from run to run.
            const UINT_PTR value = reinterpret_cast<UINT_PTR>(data);
            Of(self).commandCalls.push_back(std::to_string(code) + " " + std::to_string(argument) + " " +
                                            (value < 0x10000 ? std::to_string(value) : std::string("p")));
            return 0;
        },
    };
};

inline RecordingRightView::RecordingRightView() : IRightView{&RecordingRightViewTable::kTable} {}

} // namespace test
