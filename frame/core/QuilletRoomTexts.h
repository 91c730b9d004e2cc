#pragma once
// The core's handlers of what the room tells the table in words: its notices (in the frame's
// orange), the panel's advertisement page, system texts, a refused or ended seat and the text the
// frame closes with. The panel, the game's record and the windows are the core's, reached through
// IQuilletUserHost.

#include "platform/base/Types.h"

class IQuilletUserHost;

class CQuilletRoomTexts {
public:
    explicit CQuilletRoomTexts(IQuilletUserHost& host) : m_Host(host) {}
    CQuilletRoomTexts(const CQuilletRoomTexts&) = delete;
    CQuilletRoomTexts& operator=(const CQuilletRoomTexts&) = delete;

    // One command from the room; false for a command that is not one of the room's texts.
    bool OnCommand(BYTE command, const BYTE* data, int length);

private:
    void OnRoomNotice(const BYTE* data, int length);
    void OnAdUrl(const BYTE* data, int length);
    void OnSeatRefused(const BYTE* data, int length);
    void OnSystemText(const BYTE* data, int length);
    void OnCloseWithText(const BYTE* data, int length);

    IQuilletUserHost& m_Host;
};
