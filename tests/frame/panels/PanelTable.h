#pragma once
// The table as the panel's tests give it to the panel: users with every field the panel reads, a
// core that hands them out and records what is sent, and a panel sink that keeps the chat target
// and records every call.

#include "frame/base/GameInfo.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"

#include "components/Zallit/PropertyOperate.h"

#include <map>
#include <string>
#include <vector>

namespace test::panels {

struct TableUser : IClientUserInfo {
    TableUser();
    WORD index = 0;
    int chair = -1;
    DWORD userId = 0;
    std::string name;
    bool player = true;
    bool present = true;
    int status = 2;
    int face = 0;
    std::string club, member, lookon, maxim, avatar, address1, address2, address3;
    tagGloryInfo glory{};
    WORD listIcon = 0xFFFF;
    DWORD netCheckTick = 0;
    int netDelay = 0;
    int relation = 0;
    int block[5] = {}; // score, wins, losses, draws, flees
    int gender = 0;
    BYTE memberLevel = 0;
    BYTE memberGrade = 0;
    int ext2 = 0;
    int ext3 = 0;
};

struct TableCore : IQuillet {
    TableCore();
    std::map<WORD, TableUser*> users;
    std::string gameFolder;
    struct Sent {
        BYTE command;
        std::vector<BYTE> payload;
    };
    std::vector<Sent> sent;
    // What IsPropertyEnabled answers.
    bool propertyEnabled = false;
    void Add(TableUser& user) { users[user.index] = &user; }
};

struct TableSink : IRightViewSink {
    TableSink();
    explicit TableSink(TableCore& core) : TableSink() { table = &core; }
    TableCore* table = nullptr;
    WORD target = 0xFFFF;
    bool restricted = false;
    // What EnsurePropsClient answers, and how often it was asked.
    bool propsClient = true;
    int propsClientAsked = 0;
    // What GetPropsClient answers.
    IPropertyOperate* propsClientObject = nullptr;
    tagGameInfo gameInfo{};
    BYTE propCount = 0;
    tagPropertyItem props[32]{};
    struct Line {
        std::string text;
        WORD target;
        tagChatFormat format;
    };
    std::vector<Line> lines;
    // What SendChatText answers: 0 when nothing went out (a link that is down, a line too long).
    int sendResult = 1;
    struct UserCommand {
        int code;
        INT_PTR a;
        INT_PTR b;
        std::string text; // code 12's name
    };
    std::vector<UserCommand> userCommands;
    std::vector<std::pair<WORD, int>> relations;
    std::vector<WORD> networkChecks;
    std::vector<std::pair<WORD, BOOL>> lookons;
    std::vector<int> commands;
};

} // namespace test::panels
