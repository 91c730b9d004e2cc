#pragma once
// The services component's game control: the frame's questions to the lobby room that started
// it, asked as window data (main 300) of a hidden window of the control. The room information is
// sub 1 (answer 100, the room's 132-byte record), invitations sub 5 (answer 102, how many went
// out). An answer is taken only from the room's own window. The question goes out from a worker
// thread while the caller's thread keeps its messages flowing, since the answer comes back to
// the caller's window before the room's handler returns.

#include "components/Jarnic/RoomGameControl.h"

#include <optional>
#include <vector>

class CRoomGameControl final : public IRoomGameControl {
public:
    static constexpr DWORD kAnswerMs = 5000;

    explicit CRoomGameControl(HWND roomWindow);

    void Release() override;
    BOOL CanRelease() override { return TRUE; }
    BOOL GetRoomInfo(tagRoomGameInfo* info) override;
    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved5() override {}
    WORD Invite(int count) override;
    void Reserved7() override {}
    // The room has no window data for voice calls: never sent.
    BOOL InviteToCall(WORD) override { return FALSE; }

    // The window's side: an answer of the room (WM_COPYDATA).
    LRESULT OnCopyData(HWND sender, const void* copy);

private:
    ~CRoomGameControl();
    // The room's answer of sub `answer` to the question, or none.
    std::optional<std::vector<BYTE>> Ask(WORD sub, const void* data, DWORD size, WORD answer);

    HWND m_hRoom;
    HWND m_hWnd = nullptr;
    WORD m_wAwaited = 0;
    std::optional<std::vector<BYTE>> m_Answer;
};
