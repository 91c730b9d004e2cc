/*
 * Merges game-list replies into the tree control in bounded slices, so a large list does not block
 * the thread. The list handlers wrap their tree calls in a lambda and pass it to Feed, which
 * merges what the current slice has room for and queues the rest as a step. A window timer drains
 * that queue from the front through RunSlice, and a reply that arrives while steps wait is queued
 * behind them. Both merge paths hold m_bRunning, because a nested message loop inside a tree call
 * could otherwise start a second merge. The tree must outlive this object, since even the
 * destructor asks for its window.
 */
#include "lobby/logon/GameTreeFeed.h"

#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/ServerTreeManage.h"
#include "platform/sys/Time.h"

#include <algorithm>
#include <memory>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)

namespace {

// A slice spent this long ago is over whatever the loop did since.
constexpr DWORD kSliceForgottenMs = 100;
// A slice of the timer looks at the clock after this many records.
constexpr std::size_t kCheckEvery = 128;

} // namespace

// The timer's id is this object's address, so a timer left running would call OnSliceTimer with a
// dangling pointer.
CGameTreeFeed::~CGameTreeFeed() {
    ArmTimer(false);
}

// With 3990 records merged the answer is 10, and from 4000 on it is 0. A reply merged whole can
// push m_nInSlice past the limit, so the comparison must come before the unsigned subtraction.
std::size_t CGameTreeFeed::RoomInSlice() const {
    if (m_Tree.GetSafeHwnd() == nullptr) {
        return static_cast<std::size_t>(-1); // no window, no timer: all at once
    }
    return m_nInSlice < kSliceRecords ? kSliceRecords - m_nInSlice : 0;
}

// Changes made while drawing is off are not painted, so switching it on again has to invalidate
// the window.
void CGameTreeFeed::Redraw(bool on) {
    if (m_Tree.GetSafeHwnd() == nullptr) {
        return;
    }
    m_Tree.SetRedraw(on ? TRUE : FALSE);
    if (on) {
        m_Tree.Invalidate(FALSE);
    }
}

void CGameTreeFeed::ArmTimer(bool on) {
    const HWND tree = m_Tree.GetSafeHwnd();
    // Setting a timer again under the same id restarts its period, so without this test steady
    // replies could keep putting off the slice.
    if (on == m_bTimer || (on && tree == nullptr)) {
        return;
    }
    m_bTimer = on;
    if (tree == nullptr) {
        return; // the window took its timers with it
    }
    const auto id = reinterpret_cast<UINT_PTR>(this);
    if (on) {
        ::SetTimer(tree, id, USER_TIMER_MINIMUM, &CGameTreeFeed::OnSliceTimer);
    } else {
        ::KillTimer(tree, id);
    }
}

// A static procedure that finds its object through the timer id. A firing means the loop has
// turned, so the allowance for direct merges starts again at 0.
void CALLBACK CGameTreeFeed::OnSliceTimer(HWND, UINT, UINT_PTR id, DWORD) {
    auto* feed = reinterpret_cast<CGameTreeFeed*>(id);
    if (feed->m_bRunning) {
        return; // a nested loop inside a merge: the outer slice goes on
    }
    feed->m_nInSlice = 0;
    feed->RunSlice();
}

template <class Record, class Merge>
void CGameTreeFeed::Feed(const std::vector<Record>& records, bool split, Merge&& merge,
                         std::function<void()> after) {
    // The unsigned difference stays right when the tick count wraps. While steps wait, only the
    // timer renews the allowance.
    if (m_Steps.empty() && GetTickCount() - m_dwLastMerge > kSliceForgottenMs) {
        m_nInSlice = 0;
    }
    std::size_t now = 0;
    if (m_Steps.empty() && !m_bRunning) {
        const std::size_t room = RoomInSlice();
        // With room for 10, a splittable reply of 100 merges 10 now and queues 90. One that cannot
        // be split merges all 100, or nothing when no room is left.
        now = split ? std::min(records.size(), room) : room > 0 ? records.size() : 0;
        // An empty reply still goes through merge once, with a count of 0, so that its totals and
        // follow-up run.
        if (now > 0 || (records.empty() && room > 0)) {
            m_bRunning = true;
            Redraw(false);
            merge(records.data(), now);
            Redraw(true);
            m_bRunning = false;
            m_nInSlice += std::max<std::size_t>(now, 1);
            m_dwLastMerge = GetTickCount();
            // The follow-up runs after m_bRunning is cleared, so it may feed further replies
            // directly.
            if (now == records.size()) {
                if (after) {
                    after();
                }
                return;
            }
        }
    }
    // The caller's vector may be gone when the timer fires, so the rest is copied. The shared
    // pointer keeps the closure copyable, as std::function requires, without copying the records
    // again.
    auto rest = std::make_shared<std::vector<Record>>(records.begin() + static_cast<std::ptrdiff_t>(now),
                                                      records.end());
    tagStep step;
    // An empty reply counts as one record so that RunSlice visits it; the min in the closure turns
    // that back into 0.
    step.nRecords = std::max<std::size_t>(rest->size(), 1);
    step.bSplit = split;
    step.merge = [rest, merge = std::forward<Merge>(merge)](std::size_t from, std::size_t count) {
        merge(rest->data() + from, std::min(count, rest->size() - from));
    };
    step.after = std::move(after);
    step.nGeneration = m_Tree.Generation();
    m_Steps.push_back(std::move(step));
    if (m_Tree.GetSafeHwnd() == nullptr) {
        RunSlice();
    } else {
        ArmTimer(true);
    }
}

void CGameTreeFeed::RunSlice() {
    if (m_bRunning) {
        return;
    }
    m_bRunning = true;
    // A slice of the timer runs for a time, checked every few hundred records; without a window
    // everything is merged.
    const bool timed = m_Tree.GetSafeHwnd() != nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSliceMs);
    bool redrawOff = false;
    while (!m_Steps.empty()) {
        // Appending to a std::deque leaves references to its elements valid, so this one survives
        // replies queued during the merge.
        tagStep& step = m_Steps.front();
        // A dropped step takes its follow-up with it, so a callback given for a tree since cleared
        // is never called.
        if (step.nGeneration != m_Tree.Generation()) {
            m_Steps.pop_front();
            continue;
        }
        if (timed && std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        const std::size_t left = step.nRecords - step.nDone;
        // The clock is read between pieces: a step of 300 records goes as 128, 128 and 44. An
        // unsplittable step goes whole, even past the deadline.
        const std::size_t count = step.bSplit && timed ? std::min<std::size_t>(left, kCheckEvery) : left;
        if (!redrawOff) {
            Redraw(false);
            redrawOff = true;
        }
        step.merge(step.nDone, count); // a nested loop may queue more behind: the step stays put
        step.nDone += count;
        if (step.nDone < step.nRecords) {
            continue;
        }
        // The step is removed before its follow-up runs. As m_bRunning is still set, replies fed
        // by the follow-up are queued, and this loop goes on to them if time allows.
        std::function<void()> after = std::move(step.after);
        m_Steps.pop_front();
        if (after) {
            // The view's follow-up sees the tree as it stands, painted.
            Redraw(true);
            redrawOff = false;
            after();
        }
    }
    if (redrawOff) {
        Redraw(true);
    }
    m_dwLastMerge = GetTickCount();
    m_bRunning = false;
    // Keeps the timer while steps remain and stops it once the queue is empty.
    ArmTimer(!m_Steps.empty());
}

void CGameTreeFeed::AfterMerged(std::function<void()> then) {
    // During a merge the queue can be empty while records are still going in, so m_bRunning has to
    // be tested too.
    if (m_Steps.empty() && !m_bRunning) {
        then();
        return;
    }
    tagStep step;
    step.nRecords = 1; // no records: a place in the queue
    step.bSplit = false;
    step.merge = [](std::size_t, std::size_t) {};
    step.after = std::move(then);
    step.nGeneration = m_Tree.Generation();
    m_Steps.push_back(std::move(step));
    if (m_Tree.GetSafeHwnd() == nullptr) {
        RunSlice();
    } else {
        ArmTimer(true);
    }
}

void CGameTreeFeed::OnListType(const std::vector<CMD_LS_TypeItem>& types) {
    Feed(types, true, [this](const CMD_LS_TypeItem* first, std::size_t n) {
        m_Tree.AddTypes(first, static_cast<int>(n));
    });
}

void CGameTreeFeed::OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& types) {
    Feed(types, true, [this](const CMD_LS_TypeItemEx* first, std::size_t n) {
        m_Tree.AddTypesEx(first, static_cast<int>(n));
    });
}

void CGameTreeFeed::OnListKind(BYTE subCmdID, BYTE flag, const std::vector<CMD_LS_KindItem>& kinds) {
    const BOOL hall = subCmdID == LS_SUB_LIST_KIND_HALL;
    const BOOL placeholder = subCmdID != LS_SUB_LIST_KIND_QUIET;
    const BOOL program = subCmdID == LS_SUB_LIST_KIND_PROGRAM;
    // Merged whole, so the totals and the expansion run once, over the complete packet.
    Feed(kinds, false, [this, hall, placeholder, program, flag](const CMD_LS_KindItem* first, std::size_t n) {
        m_Tree.AddKinds(first, static_cast<int>(n), hall, placeholder, program);
        m_Tree.UpdateRootTotal();
        m_Tree.UpdateTypeTotals();
        if (flag == 0) {
            m_Tree.ExpandConfiguredTypes();
        }
    });
}

void CGameTreeFeed::OnListStation(BYTE subCmdID, const std::vector<CMD_LS_StationItem>& stations) {
    Feed(stations, true, [this, subCmdID](const CMD_LS_StationItem* first, std::size_t n) {
        if (subCmdID == LS_SUB_LIST_SUBSTATION) {
            m_Tree.AddSubStationStations(first, static_cast<int>(n));
        } else {
            m_Tree.AddStations(first, static_cast<int>(n));
        }
    });
}

void CGameTreeFeed::OnListServer(const std::vector<CMD_LS_ServerItem>& servers,
                                 std::function<void()> merged) {
    Feed(
        servers, true,
        [this](const CMD_LS_ServerItem* first, std::size_t n) {
            m_Tree.AddServers(first, static_cast<int>(n));
        },
        std::move(merged));
}

void CGameTreeFeed::OnListServerEx(const std::vector<CMD_LS_ServerItemEx>& servers,
                                   std::function<void()> merged) {
    Feed(
        servers, true,
        [this](const CMD_LS_ServerItemEx* first, std::size_t n) {
            m_Tree.AddServersEx(first, static_cast<int>(n));
        },
        std::move(merged));
}

void CGameTreeFeed::OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& servers) {
    Feed(servers, true, [this](const CMD_LS_SubStationServerItem* first, std::size_t n) {
        m_Tree.AddSubStationServers(first, static_cast<int>(n));
    });
}

void CGameTreeFeed::OnListWeb(const std::vector<CMD_LS_WebItem>& webs) {
    Feed(webs, false, [this](const CMD_LS_WebItem* first, std::size_t n) {
        m_Tree.AddWebItems(first, static_cast<int>(n));
        m_Tree.UpdateRootTotal();
    });
}

void CGameTreeFeed::OnListOnline(BYTE subCmdID, const std::vector<CMD_LS_OnlineCount>& counts) {
    // Only server counts are split; the other replies update totals or use just their first
    // record, which must happen once per reply.
    const bool split = subCmdID == LS_SUB_LIST_SERVER_ONLINE;
    Feed(counts, split, [this, subCmdID](const CMD_LS_OnlineCount* first, std::size_t n) {
        const int count = static_cast<int>(n);
        switch (subCmdID) {
        case LS_SUB_LIST_KIND_ONLINE:
            m_Tree.SetKindOnline(first, count);
            m_Tree.UpdateRootTotal();
            m_Tree.UpdateTypeTotals();
            break;
        case LS_SUB_LIST_SERVER_ONLINE:
            m_Tree.SetServerOnline(first, count);
            break;
        case LS_SUB_LIST_STATION_ONLINE: // carries the web pages' counts
            m_Tree.SetWebOnline(first, count);
            m_Tree.UpdateRootTotal();
            break;
        case LS_SUB_LIST_SUBSTATION_ONLINE:
            // An empty reply also gets here, with no first record to read.
            if (count > 0) {
                m_Tree.SetSubStationOnline(*first);
            }
            break;
        default:
            break;
        }
    });
}
