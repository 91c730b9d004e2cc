#pragma once
// The game-list replies of the log-on server (main 101) as the lobby view merges them into its
// tree: which reply adds what, with which flags, and the totals and expansions that follow. The
// view, as the log-on link's data sink, hands each reply on unchanged.
//
// A big list must not hold the thread: as replies come, the feed merges at most kSliceRecords
// records between two firings of its timer. What does not fit waits, in order, for that timer of
// the tree's window, which the loop fires only once the messages, the input and the paints
// waiting before it are handled; each firing merges for kSliceMs. Replies that come while others
// wait queue behind them, so the tree sees them in the order they came. Without a tree window
// everything is merged at once.

#include "lobby/core/wire/LogonRecords.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

class CServerTreeManage;

class CGameTreeFeed {
public:
    // At about 1 to 2 microseconds a server, a few milliseconds.
    static constexpr std::size_t kSliceRecords = 4000;
    // Of the timer's 10 ms period: the rest is the loop's.
    static constexpr int kSliceMs = 8;

    explicit CGameTreeFeed(CServerTreeManage& tree) : m_Tree(tree) {}
    ~CGameTreeFeed();
    CGameTreeFeed(const CGameTreeFeed&) = delete;
    CGameTreeFeed& operator=(const CGameTreeFeed&) = delete;

    void OnListType(const std::vector<CMD_LS_TypeItem>& types);
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types);
    // The four kind replies: plain, hall (hall flag), quiet (no placeholder) and program kinds.
    // The root and type totals follow; the configured types open after the last kinds packet.
    void OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds);
    void OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations);
    // `merged` runs once the servers stand in the tree (at once, or after their last slice).
    void OnListServer(const std::vector<CMD_LS_ServerItem>& servers, std::function<void()> merged = {});
    void OnListServerEx(const std::vector<CMD_LS_ServerItemEx>& servers, std::function<void()> merged = {});
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers);
    void OnListWeb(const std::vector<CMD_LS_WebItem>& webs);
    void OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts);

    // Runs `then` after every reply given so far is merged: at once when none waits.
    void AfterMerged(std::function<void()> then);

    // Whether replies wait for a later slice.
    bool IsBehind() const { return !m_Steps.empty(); }

private:
    // A reply waiting: its records not merged yet, merged `count` at a time from `from` on.
    struct tagStep {
        std::size_t nRecords = 0;
        std::size_t nDone = 0;
        bool bSplit = true; // else merged whole, counting as its size
        std::function<void(std::size_t from, std::size_t count)> merge;
        std::function<void()> after;
        unsigned nGeneration = 0; // of the tree; a cleared tree drops what waited for the old one
    };

    // Merges the records now as far as the slice allows, and queues the rest. A reply whose
    // records cannot be split (its `merge` takes them all) counts as its size.
    template <class Record, class Merge>
    void Feed(const std::vector<Record>& records, bool split, Merge&& merge,
              std::function<void()> after = {});
    std::size_t RoomInSlice() const;
    void RunSlice();
    void Redraw(bool on);
    void ArmTimer(bool on);
    static void CALLBACK OnSliceTimer(HWND, UINT, UINT_PTR id, DWORD);

    CServerTreeManage& m_Tree;
    std::deque<tagStep> m_Steps;
    std::size_t m_nInSlice = 0; // records merged since the loop last turned to the timer
    DWORD m_dwLastMerge = 0;
    bool m_bRunning = false;
    bool m_bTimer = false;
};
