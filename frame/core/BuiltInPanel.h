#pragma once
// The frame's own right-hand panel until the real one comes: it keeps what the core gives it (the
// local user, the users shown, the chat lines, the advertisement address, the seats marked away),
// so that the core's roads run end to end and can be looked at.

#include "frame/core/RightViewInterface.h"

#include <set>
#include <string>
#include <vector>

class CBuiltInPanel : public IRightView {
public:
    struct Record {
        int chairCount = 0;
        WORD localUser = 0xFFFF;
        std::string localName;
        std::set<WORD> users;
        std::vector<WORD> updates;
        std::vector<std::string> chat;
        std::string adUrl;
        std::set<int> awayChairs;
        std::vector<int> commands;
        std::vector<std::vector<BYTE>> chatData;
        int roomEntered = 0;
    };

    CBuiltInPanel();
    CBuiltInPanel(const CBuiltInPanel&) = delete;
    CBuiltInPanel& operator=(const CBuiltInPanel&) = delete;

    Record& Log() { return m_Record; }

private:
    friend struct BuiltInPanelTable;
    Record m_Record;
};
