// The users of a room: the user records of a room of 10 000 users decoded and applied to the model,
// one user's status change in rooms of 1 000, 10 000 and 100 000 users, and such rooms emptying,
// first comer first; the cost per record must stay flat as the room grows.

#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomDispatcher.h"
#include "lobby/room/RoomReplySink.h"
#include "lobby/room/UserItem.h"
#include "tests/lobby/room/RecordBytes.h"
#include "tests/lobby/room/SilentRoomSink.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using test::room::CRecordBytes;

using CNoSink = test::room::CSilentRoomSink;

constexpr DWORD kCommandEnter = GR_MAIN_USER | GR_SUB_USER_ENTER << 8;
constexpr DWORD kCommandStatus = GR_MAIN_USER | GR_SUB_USER_STATUS << 8;

// A user-enter record as a room's server sends it: name, score buffer and a few items.
CRecordBytes EnterRecord(DWORD index) {
    CRecordBytes items;
    items.Item(4, CRecordBytes().Text("签名" + std::to_string(index)));
    items.Item(29, CRecordBytes().Text("华东")).Item(28, CRecordBytes().Text("江苏"));
    items.Item(30, CRecordBytes().Text("face" + std::to_string(index) + ".png"));
    std::vector<BYTE> score(20);
    score[0] = static_cast<BYTE>(index);
    auto record =
        test::room::UserEnterRecord(30001 + index, "玩家" + std::to_string(index), "", score, items);
    record.PutWord(6, static_cast<int>(index + 1));
    return record;
}

void Fill(CRoomDispatcher& dispatcher, CGameUserManage& users, int count) {
    const CMD_GR_ScoreColumn columns[] = {
        {4, 0, 0, ""}, {4, 1, 0, ""}, {4, 2, 0, ""}, {4, 3, 0, ""}, {4, 4, 0, ""}};
    users.SetScoreColumns(columns, 5);
    for (int i = 0; i < count; ++i) {
        const auto record = EnterRecord(static_cast<DWORD>(i));
        dispatcher.OnSocketRead(kCommandEnter, record.Data(), record.Size());
    }
}

void BM_DecodeAndApplyTheUsersOfARoom(benchmark::State& state) {
    constexpr int kUsers = 10000;
    std::vector<CRecordBytes> records;
    for (int i = 0; i < kUsers; ++i) {
        records.push_back(EnterRecord(static_cast<DWORD>(i)));
    }
    for (auto _ : state) {
        tagRoomContext context;
        context.dwGameKind = 11;
        CGameUserManage users(context);
        CNoSink sink;
        CRoomDispatcher dispatcher(sink, users);
        for (const auto& record : records) {
            dispatcher.OnSocketRead(kCommandEnter, record.Data(), record.Size());
        }
        benchmark::DoNotOptimize(users.GetUserCount());
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_DecodeAndApplyTheUsersOfARoom)->Unit(benchmark::kMillisecond);

// The same into a room whose records are warm: the users left before (their records wait in the
// pool, their pages touched), so that what is timed is the decode and the apply alone.
void BM_DecodeAndApplyTheUsersOfARoomWarm(benchmark::State& state) {
    constexpr int kUsers = 10000;
    std::vector<CRecordBytes> records;
    for (int i = 0; i < kUsers; ++i) {
        records.push_back(EnterRecord(static_cast<DWORD>(i)));
    }
    tagRoomContext context;
    context.dwGameKind = 11;
    CGameUserManage users(context);
    CNoSink sink;
    CRoomDispatcher dispatcher(sink, users);
    for (auto _ : state) {
        for (const auto& record : records) {
            dispatcher.OnSocketRead(kCommandEnter, record.Data(), record.Size());
        }
        benchmark::DoNotOptimize(users.GetUserCount());
        state.PauseTiming();
        for (int i = kUsers - 1; i >= 0; --i) {
            users.RemoveUser(30001 + static_cast<DWORD>(i));
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
    state.counters["us_per_user"] = benchmark::Counter(
        kUsers * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeAndApplyTheUsersOfARoomWarm)->Unit(benchmark::kMillisecond);

// A room's user model and its dispatcher, empty.
struct CBenchRoom {
    tagRoomContext context = [] {
        tagRoomContext kind;
        kind.dwGameKind = 11;
        return kind;
    }();
    CGameUserManage users{context};
    CNoSink sink;
    CRoomDispatcher dispatcher{sink, users};
};

void BM_StatusChangeOfOneUser(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CBenchRoom room;
    CRoomDispatcher& dispatcher = room.dispatcher;
    Fill(dispatcher, room.users, count);
    CRecordBytes sit;
    sit.Dword(30001 + count / 2).Byte(US_SIT).Word(20).Word(7).Byte(1);
    CRecordBytes stand;
    stand.Dword(30001 + count / 2).Byte(US_FREE).Word(20).Word(INVALID_TABLE).Byte(INVALID_CHAIR);
    bool seated = false;
    for (auto _ : state) {
        const CRecordBytes& record = seated ? stand : sit;
        seated = !seated;
        benchmark::DoNotOptimize(dispatcher.OnSocketRead(kCommandStatus, record.Data(), record.Size()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusChangeOfOneUser)->Arg(1000)->Arg(10000)->Arg(100000);

// Every user leaves, in the order they came (the array's worst order for a removal that closes the
// gap at once).
void BM_ARoomEmpties(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CBenchRoom room;
    CGameUserManage& users = room.users;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(room.dispatcher, users, count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            users.RemoveUser(30001 + static_cast<DWORD>(i));
        }
        benchmark::DoNotOptimize(users.GetUserCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ARoomEmpties)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
