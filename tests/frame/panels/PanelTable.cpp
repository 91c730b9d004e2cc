/*
 * Implements the three interfaces the panel talks to as hand-filled function tables over plain
 * test structs. A call from the panel lands in a captureless lambda, which casts the interface
 * pointer back to its struct through U, C or S and then answers from the fields or appends to a
 * record. Users are held by the core as bare pointers, and the sink reaches them through its table
 * pointer. The tables are constant and shared; what varies between tests lives in the structs, so
 * a test can change a field and the next call sees it.
 */
#include "tests/frame/panels/PanelTable.h"

#include "frame/base/PanelGlobals.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <cstring>

namespace test::panels {
namespace {

// The downcast is valid only because the objects using this table are TableUser; the same goes for
// C and S below with their own types.
const TableUser& U(const IClientUserInfo* self) {
    return *static_cast<const TableUser*>(self);
}

// Serves both ways of asking for a text. With no buffer the caller gets a pointer into the user's
// own string, good until that string changes; with a buffer and a positive length it gets a copy.
// A length of 0 or less leaves the buffer untouched and still returns it.
const char* CopyOut(const std::string& text, char* buffer, int length) {
    if (buffer == nullptr) {
        return text.c_str();
    }
    if (length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), text);
    }
    return buffer;
}

// The lambda is called at once, so the table is complete before it becomes const. Entries not
// assigned here stay null because of the value initialisation, and a panel that starts calling one
// needs it filled first.
const IClientUserInfoVtbl kUserTable = [] {
    IClientUserInfoVtbl t{};
    t.GetUserIndex = [](const IClientUserInfo* s) { return U(s).index; };
    t.GetChairID = [](const IClientUserInfo* s) { return U(s).chair; };
    t.GetUserID = [](const IClientUserInfo* s) { return U(s).userId; };
    t.GetUserName = [](const IClientUserInfo* s, char* b, int l) { return CopyOut(U(s).name, b, l); };
    t.GetUserStatus = [](const IClientUserInfo* s) { return U(s).status; };
    t.GetFaceID = [](const IClientUserInfo* s) { return U(s).face; };
    t.GetClubName = [](const IClientUserInfo* s, char* b, int l) { return CopyOut(U(s).club, b, l); };
    t.IsPlayer = [](const IClientUserInfo* s) -> BOOL { return U(s).player; };
    t.GetScoreBlock = [](const IClientUserInfo* s, void* b, int l) -> BOOL {
        // The block is copied whole or not at all: a buffer shorter than the five ints gets FALSE
        // and no partial data.
        if (b == nullptr || l < static_cast<int>(sizeof(U(s).block))) {
            return FALSE;
        }
        std::memcpy(b, U(s).block, sizeof(U(s).block));
        return TRUE;
    };
    t.GetNetCheckTick = [](const IClientUserInfo* s) { return U(s).netCheckTick; };
    t.GetNetDelay = [](const IClientUserInfo* s) { return U(s).netDelay; };
    t.GetMemberName = [](const IClientUserInfo* s, char* b, int l) { return CopyOut(U(s).member, b, l); };
    t.GetLookonTarget = [](const IClientUserInfo* s, char* b, int l) { return CopyOut(U(s).lookon, b, l); };
    t.GetRelation = [](const IClientUserInfo* s) { return U(s).relation; };
    t.IsPresentPlayer = [](const IClientUserInfo* s) -> BOOL { return U(s).present; };
    t.GetAvatarPath = [](const IClientUserInfo* s, char* b, int l) {
        return const_cast<char*>(CopyOut(U(s).avatar, b, l));
    };
    t.GetGender = [](const IClientUserInfo* s) { return U(s).gender; };
    t.GetAddress3 = [](const IClientUserInfo* s, char* b, int l, int*) -> BOOL {
        CopyOut(U(s).address3, b, l);
        return TRUE;
    };
    t.GetScore = [](const IClientUserInfo* s, int type, void* b, unsigned l) -> BOOL {
        // Type 17 answers ten times the score so that a test can tell which kind was asked for:
        // with block[0] at 250 it gives 2500, any other type 250.
        const int value = type == 17 ? U(s).block[0] * 10 : U(s).block[0];
        if (b == nullptr || l < sizeof(value)) {
            return FALSE;
        }
        std::memcpy(b, &value, sizeof(value));
        return TRUE;
    };
    t.GetMaxim = [](const IClientUserInfo* s) { return U(s).maxim.c_str(); };
    t.GetAddress1 = [](const IClientUserInfo* s) { return U(s).address1.c_str(); };
    t.GetAddress2 = [](const IClientUserInfo* s) { return U(s).address2.c_str(); };
    t.GetExtValue2 = [](const IClientUserInfo* s) { return U(s).ext2; };
    t.GetExtValue3 = [](const IClientUserInfo* s) { return U(s).ext3; };
    // The same level for every user; nothing in the struct changes it.
    t.GetLevelIndex = [](const IClientUserInfo*) { return 3; };
    t.GetGloryInfo = [](const IClientUserInfo* s, tagGloryInfo* out) -> BOOL {
        if (out == nullptr) {
            return FALSE;
        }
        *out = U(s).glory;
        return TRUE;
    };
    t.GetMemberGrade = [](const IClientUserInfo* s) { return U(s).memberGrade; };
    t.GetMemberLevel = [](const IClientUserInfo* s) { return U(s).memberLevel; };
    t.GetListIcon = [](const IClientUserInfo* s) { return U(s).listIcon; };
    return t;
}();

TableCore& C(IQuillet* self) {
    return *static_cast<TableCore*>(self);
}

// Null stands for an index that was never added or has been erased, and the callers below turn it
// into FALSE, an empty text or a null result.
TableUser* Find(TableCore& core, WORD index) {
    const auto found = core.users.find(index);
    return found != core.users.end() ? found->second : nullptr;
}

TableUser* AtChair(TableCore& core, int chair) {
    for (auto& [index, user] : core.users) {
        // A looker-on is passed over even if his chair matches. Should two players share a chair,
        // the one with the lower index wins, as the map is walked in key order.
        if (user->player && user->chair == chair) {
            return user;
        }
    }
    return nullptr;
}

const IQuilletVtbl kCoreTable = [] {
    IQuilletVtbl t{};
    t.GetUserInfo = [](IQuillet* self, WORD index, IClientUserInfo** out) -> BOOL {
        TableUser* user = Find(C(self), index);
        // On failure the out pointer is left as it was, so callers have to look at the return
        // value first.
        if (user == nullptr || out == nullptr) {
            return FALSE;
        }
        *out = user;
        return TRUE;
    };
    t.GetChairUser = [](IQuillet* self, int chair, IClientUserInfo** out) -> BOOL {
        TableUser* user = AtChair(C(self), chair);
        if (user == nullptr || out == nullptr) {
            return FALSE;
        }
        *out = user;
        return TRUE;
    };
    t.GetChairUserIndex = [](IQuillet* self, int chair) -> WORD {
        TableUser* user = AtChair(C(self), chair);
        // 0xFFFF is the answer for an empty chair, the same value the globals and the chat target
        // use for nobody.
        return user != nullptr ? user->index : 0xFFFF;
    };
    t.GetGameDirectory = [](IQuillet* self, char* buffer, int size) -> BOOL {
        // An empty folder counts as not known, and the buffer is not written in that case.
        if (C(self).gameFolder.empty()) {
            return FALSE;
        }
        platform::CopyGbk(buffer, static_cast<std::size_t>(size), C(self).gameFolder);
        return TRUE;
    };
    t.SendCmd = [](IQuillet* self, BYTE command, const void* data, int length) {
        const auto* bytes = static_cast<const BYTE*>(data);
        // The bytes are copied because the caller's data need not outlive the call; the tests
        // compare the payload later.
        C(self).sent.push_back({command, std::vector<BYTE>(bytes, bytes + length)});
        return 0;
    };
    t.GetRoomScoreFlag = [](IQuillet*) { return 0; };
    t.GetLevelName = [](IQuillet*, UINT) -> const char* { return "表里的级"; };
    t.GetUserLevelName = [](IQuillet* self, WORD index, char* buffer, int length) -> BOOL {
        TableUser* user = Find(C(self), index);
        // The buffer is written in both cases: an unknown user gives an empty text together with
        // FALSE.
        platform::CopyGbk(buffer, static_cast<std::size_t>(length), user != nullptr ? "新手" : "");
        return user != nullptr;
    };
    t.IsPropertyEnabled = [](IQuillet* self) -> BOOL { return C(self).propertyEnabled; };
    t.GetMyUserInfo = [](IQuillet* self, IClientUserInfo** out) -> BOOL {
        // Who the local user is comes from the panel's global, not from the core, so this finds
        // nobody until the global has been set. Unlike GetUserInfo it writes null to the out
        // pointer then.
        TableUser* user = Find(C(self), g_wLocalUserIndex);
        if (out != nullptr) {
            *out = user;
        }
        return user != nullptr;
    };
    t.GetSeatedCount = [](IQuillet*) { return 1; };
    return t;
}();

TableSink& S(IRightViewSink* self) {
    return *static_cast<TableSink*>(self);
}

const IRightViewSinkVtbl kSinkTable = [] {
    IRightViewSinkVtbl t{};
    t.CheckNetwork = [](IRightViewSink* self, WORD index) {
        S(self).networkChecks.push_back(index);
        return 0;
    };
    t.SetUserLookon = [](IRightViewSink* self, WORD index, BOOL allow) {
        S(self).lookons.emplace_back(index, allow);
    };
    t.DoCommand = [](IRightViewSink* self, int code) { S(self).commands.push_back(code); };
    t.SendChatText = [](IRightViewSink* self, const char* text, WORD target, const tagChatFormat* format) {
        // The format is copied and must not be null. The line is kept even when sendResult says
        // that nothing went out, so tests can see the attempt.
        S(self).lines.push_back({text, target, *format});
        return S(self).sendResult;
    };
    t.FindUserByID = [](IRightViewSink* self, DWORD id, IClientUserInfo** out) -> BOOL {
        for (auto& [index, user] : S(self).table->users) {
            if (user->userId == id) {
                *out = user;
                return TRUE;
            }
        }
        return FALSE;
    };
    t.Reserved6 = [](IRightViewSink*) {};
    t.SetUserRelation = [](IRightViewSink* self, WORD index, int relation) {
        S(self).relations.emplace_back(index, relation);
        return 0;
    };
    t.DoUserCommand = [](IRightViewSink* self, int code, INT_PTR a, INT_PTR b) {
        // Only kUserShowPropsByName passes a text address in its first argument; for other codes
        // it is a plain number and must not be read as a pointer. The name is copied while the
        // call lasts.
        S(self).userCommands.push_back({code, a, b,
                                        code == kUserShowPropsByName && a != 0
                                            ? std::string(reinterpret_cast<const char*>(a))
                                            : std::string()});
    };
    t.GetOption = [](IRightViewSink* self, int code, void* out) -> INT_PTR {
        TableSink& sink = S(self);
        switch (code) {
        case kOptionAutoSeat:
            return sink.restricted;
        case kOptionPropList:
            if (out != nullptr) {
                auto* bytes = static_cast<BYTE*>(out);
                // One count byte comes first and the items follow directly, unpadded. The full
                // array of 32 is copied whatever propCount says, so the caller's buffer needs 1 +
                // sizeof(props) bytes, and a count above 32 reaches the panel as it stands.
                bytes[0] = sink.propCount;
                std::memcpy(bytes + 1, sink.props, sizeof(sink.props));
            }
            return 0;
        default:
            return 0;
        }
    };
    t.OpenURL = [](IRightViewSink*, const char*) {};
    t.GetChatTarget = [](IRightViewSink* self) { return S(self).target; };
    t.SetChatTarget = [](IRightViewSink* self, WORD index) { S(self).target = index; };
    t.GetGameInfo = [](IRightViewSink* self) -> const tagGameInfo* { return &S(self).gameInfo; };
    t.EnsurePropsClient = [](IRightViewSink* self) -> BOOL {
        // Counted before answering, so refused requests are seen as well.
        ++S(self).propsClientAsked;
        return S(self).propsClient;
    };
    t.GetPropsClient = [](IRightViewSink* self) { return S(self).propsClientObject; };
    return t;
}();

} // namespace

// Each constructor only points its base at the shared table; the fields keep their defaults from
// the header.
TableUser::TableUser() : IClientUserInfo{&kUserTable} {}
TableCore::TableCore() : IQuillet{&kCoreTable} {}
TableSink::TableSink() : IRightViewSink{&kSinkTable} {}

} // namespace test::panels
