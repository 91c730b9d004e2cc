/*
 * Lets the user's processes act on each other's windows over Unix stream sockets, one socket file
 * for each process in a private folder. StartEndpoint binds this process's socket; Listen gives
 * each connection a thread, where Answer checks and reads the request and Handle runs it against
 * the local window table. On the asking side, the calls build a request and Exchange sends it and
 * reads one reply. AskOwner tries the endpoints until one claims the window, and keeps the match
 * in a cache shared with Find, so that later calls try that process first.
 */
#include "platform/user/RemoteWindows.h"

#include "platform/base/CurrentThread.h"
#include "platform/sys/Session.h"
#include "platform/user/Focus.h"
#include "platform/user/HandleAllocator.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/RemoteRecords.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::user {
namespace {

// Bounds each single wait on a socket, on the asking and the answering side, not the exchange as a
// whole.
constexpr int kTimeoutSeconds = 10;

// A folder that is ours alone: owned by us, no access for others, not a symbolic link.
bool IsPrivateFolder(const std::string& path) {
    // lstat looks at the path itself, so a symbolic link fails the directory test even when it
    // points to a good folder. Any permission bit for group or others, as in mode 0750, fails too.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    // A folder that already exists is no failure here, but it may belong to someone else, so the
    // check below decides in both cases.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return IsPrivateFolder(path);
}

std::string OwnEndpointPath() {
    return RemoteWindows::EndpointFolder() + "/" + std::to_string(::getpid()) + ".sock";
}

// Moves all `length` bytes with `io` (send or recv), however many calls it takes.
template <typename Io> bool Transfer(char* p, std::size_t length, Io io) {
    while (length > 0) {
        const ssize_t n = io(p, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero from recv means the other side closed early, so a record cut short counts as a
        // failure. An expired timeout also ends here, as a negative result other than EINTR.
        if (n <= 0) {
            return false;
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t length) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE could
    // end the process. The const_cast only fits the pointer type shared with recv, as send does
    // not write to the buffer.
    return Transfer(const_cast<char*>(static_cast<const char*>(data)), length,
                    [fd](char* p, std::size_t n) { return ::send(fd, p, n, MSG_NOSIGNAL); });
}

bool ReadAll(int fd, void* data, std::size_t length) {
    return Transfer(static_cast<char*>(data), length,
                    [fd](char* p, std::size_t n) { return ::recv(fd, p, n, 0); });
}

void SetTimeouts(int fd, int seconds) {
    const timeval tv{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero: with the 108 bytes Linux gives sun_path, 107
    // characters fit and 108 do not.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// What follows the fixed request record. `data` is borrowed and must stay valid until Exchange
// returns.
struct Payload {
    std::string className;
    std::string title;
    const void* data = nullptr;
    std::uint32_t dataLength = 0;
};

// Makes one connection for one request. Nothing comes back when the connection, a transfer or the
// reply's magic fails; a reply with status NotMine or Refused is still returned, so callers must
// look at the status.
std::optional<RemoteReply> Exchange(const std::string& path, RemoteRequest request, const Payload& payload) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
        return std::nullopt;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    SetTimeouts(fd, kTimeoutSeconds);
    std::optional<RemoteReply> reply;
    request.magic = kRemoteMagic;
    // The lengths come from the payload itself, so the record cannot disagree with the bytes sent
    // after it.
    request.classLength = static_cast<std::uint32_t>(payload.className.size());
    request.titleLength = static_cast<std::uint32_t>(payload.title.size());
    request.dataLength = payload.dataLength;
    RemoteReply answer{};
    // The order of class, title and data must match the order in which Answer reads them, since
    // only the lengths mark where one ends.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        WriteAll(fd, &request, sizeof request) &&
        WriteAll(fd, payload.className.data(), payload.className.size()) &&
        WriteAll(fd, payload.title.data(), payload.title.size()) &&
        (payload.dataLength == 0 || WriteAll(fd, payload.data, payload.dataLength)) &&
        ReadAll(fd, &answer, sizeof answer) && answer.magic == kRemoteMagic) {
        reply = answer;
    }
    ::close(fd);
    return reply;
}

// The endpoints of the user's other processes; those of processes that are gone are cleared away.
std::vector<std::string> OtherEndpoints() {
    std::vector<std::string> paths;
    const std::string folder = RemoteWindows::EndpointFolder();
    if (folder.empty()) {
        return paths;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return paths;
    }
    const std::string own = std::to_string(::getpid()) + ".sock";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Six characters are the least that leave one before ".sock".
        if (name == own || name.size() < 6 || name.compare(name.size() - 5, 5, ".sock") != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        // The number must end exactly where ".sock" begins: in "12a.sock" strtol stops after 2
        // characters, not 3, and the entry is skipped.
        if (pid <= 0 || end != name.c_str() + name.size() - 5) {
            continue;
        }
        // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; another
        // error, such as a lack of permission, must not cost a living process its socket.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlink((folder + "/" + name).c_str());
            continue;
        }
        paths.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    return paths;
}

// Remembers which endpoint last answered for a window number. An entry is a hint, not a fact,
// because that process may have ended since. The mutex guards the map alone.
struct OwnerCache {
    std::mutex mutex;
    std::map<DWORD, std::string> endpointOf;
};
OwnerCache& TheOwners() {
    // Allocated once and never destroyed, so a thread still asking while the process exits finds
    // it intact.
    static OwnerCache* cache = new OwnerCache;
    return *cache;
}

// Asks the process that owns the window (found once, then remembered).
std::optional<RemoteReply> AskOwner(HWND hwnd, RemoteRequest request, const Payload& payload = {}) {
    const DWORD number = HandleToDword(hwnd);
    if (!HandleAllocator::CouldBeHandle(number) || WindowTable::Instance().WasIssuedHere(hwnd)) {
        return std::nullopt; // one of ours (gone): no other process has that number
    }
    request.hwnd = number;
    OwnerCache& cache = TheOwners();
    // The path is copied out so that the lock is not held during the exchanges, which may wait for
    // seconds.
    std::string known;
    {
        std::lock_guard lock(cache.mutex);
        const auto it = cache.endpointOf.find(number);
        if (it != cache.endpointOf.end()) {
            known = it->second;
        }
    }
    std::vector<std::string> candidates;
    // The remembered endpoint goes first and is left out of the rest, so no process is asked
    // twice. If it is stale, the search simply goes on to the others.
    if (!known.empty()) {
        candidates.push_back(known);
    }
    for (std::string& path : OtherEndpoints()) {
        if (path != known) {
            candidates.push_back(std::move(path));
        }
    }
    for (const std::string& path : candidates) {
        const auto reply = Exchange(path, request, payload);
        // A failed exchange, NotMine and Refused all lead to the next endpoint; only Done settles
        // the owner and refreshes the cache.
        if (reply && reply->status == static_cast<std::uint32_t>(RemoteStatus::Done)) {
            std::lock_guard lock(cache.mutex);
            cache.endpointOf[number] = path;
            return reply;
        }
    }
    // Nobody claimed the window, so the old hint is dropped.
    std::lock_guard lock(cache.mutex);
    cache.endpointOf.erase(number);
    return std::nullopt;
}

// Fields start at zero. AskOwner fills in the window, and Exchange the magic and the lengths.
RemoteRequest NewRequest(RemoteOp op) {
    RemoteRequest request{};
    request.op = static_cast<std::uint32_t>(op);
    return request;
}

RemoteReply Handle(const RemoteRequest& request, const std::string& className, const std::string& title,
                   std::vector<char>& data) {
    RemoteReply reply{kRemoteMagic, static_cast<std::uint32_t>(RemoteStatus::Done), 0};
    const HWND hwnd = DwordToHandle<HWND>(request.hwnd);
    const auto op = static_cast<RemoteOp>(request.op);
    // Find names no window, so it is answered before the table lookup. No match is still Done,
    // with result 0.
    if (op == RemoteOp::Find) {
        const HWND found =
            FindWindowEx(nullptr, nullptr, (request.flags & kRemoteHasClass) ? className.c_str() : nullptr,
                         (request.flags & kRemoteHasTitle) ? title.c_str() : nullptr);
        reply.result = HandleToDword(found);
        return reply;
    }
    // A handle unknown here yields NotMine, which sends the asker on to the next endpoint.
    const auto window = WindowTable::Instance().Find(hwnd);
    // Only top-level windows are shown or brought forward from outside; window data may go to any
    // window of the process (a lobby room is a child window that other programs send it to), and
    // any window names its process.
    if (!window || (window->parent != nullptr && op != RemoteOp::CopyData && op != RemoteOp::Owner)) {
        reply.status = static_cast<std::uint32_t>(RemoteStatus::NotMine);
        return reply;
    }
    switch (op) {
    case RemoteOp::Query:
        reply.result = IsWindowVisible(hwnd) ? kRemoteVisible : 0;
        break;
    case RemoteOp::Rect: {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        // Each edge is held to the 16-bit range before packing: 40000 becomes 32767, where a bare
        // cast would wrap it to -25536.
        const auto clamp = [](LONG v) {
            return static_cast<std::int16_t>(std::clamp<LONG>(v, INT16_MIN, INT16_MAX));
        };
        reply.result =
            PackRemoteRect(clamp(rect.left), clamp(rect.top), clamp(rect.right), clamp(rect.bottom));
        break;
    }
    case RemoteOp::Owner:
        reply.result = static_cast<LRESULT>(GetCurrentProcessId());
        break;
    case RemoteOp::Show: {
        const int command = static_cast<int>(request.arg);
        reply.result = static_cast<LRESULT>(ShowWindow(hwnd, command));
        break;
    }
    case RemoteOp::Foreground:
        // This code runs on a connection's thread, so the activation is passed to OnWindowThread
        // instead of being called directly.
        reply.result = OnWindowThread(
            hwnd, [hwnd] { return static_cast<LRESULT>(SetForegroundWindow(hwnd)); }, 0);
        break;
    case RemoteOp::CopyData: {
        // The structure points into the buffer owned by Answer. SendMessage returns only after the
        // window has handled the message, so the buffer lasts long enough, but a receiver must
        // copy what it wants to keep.
        COPYDATASTRUCT copy{static_cast<ULONG_PTR>(request.dwData), request.dataLength,
                            data.empty() ? nullptr : data.data()};
        reply.result =
            SendMessage(hwnd, WM_COPYDATA, static_cast<WPARAM>(request.arg), reinterpret_cast<LPARAM>(&copy));
        break;
    }
    default:
        reply.status = static_cast<std::uint32_t>(RemoteStatus::Refused);
        break;
    }
    return reply;
}

// Connections being answered: the process waits for them at exit, so that an owner that ends right
// after answering (a WM_COPYDATA that tells it to quit) still gets its answer out.
std::atomic<int> inFlight{0};

} // namespace

void RemoteWindows::Answer(int fd) {
    // Counts this connection from the start until every way out of the function, after the reply
    // is written and the socket closed. The exit handler in StartEndpoint waits on the count.
    const struct Counted {
        Counted() { ++inFlight; }
        ~Counted() { --inFlight; }
    } counted;
    ucred peer{};
    socklen_t length = sizeof peer;
    RemoteRequest request{};
    // The kernel supplies the peer's user id, so it does not depend on anything the peer sends.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
        ::close(fd); // another user's process gets no answer
        return;
    }
    SetTimeouts(fd, kTimeoutSeconds);
    // The lengths are checked before any buffer is sized from them: at most 1024 bytes for each
    // name and 4 MiB of data.
    if (!ReadAll(fd, &request, sizeof request) || request.magic != kRemoteMagic ||
        request.classLength > kRemoteMaxName || request.titleLength > kRemoteMaxName ||
        request.dataLength > kRemoteMaxData) {
        const RemoteReply refused{kRemoteMagic, static_cast<std::uint32_t>(RemoteStatus::Refused), 0};
        WriteAll(fd, &refused, sizeof refused);
        ::close(fd);
        return;
    }
    std::string className(request.classLength, '\0');
    std::string title(request.titleLength, '\0');
    std::vector<char> data(request.dataLength);
    // If the body breaks off, the connection closes without a reply, and the asker's Exchange
    // returns nothing.
    if (ReadAll(fd, className.data(), className.size()) && ReadAll(fd, title.data(), title.size()) &&
        (data.empty() || ReadAll(fd, data.data(), data.size()))) {
        const RemoteReply reply = Handle(request, className, title, data);
        WriteAll(fd, &reply, sizeof reply);
    }
    ::close(fd);
}

namespace {

void Listen(int listener) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // Errors such as having no free file descriptors can last, so the pause keeps the loop
            // from spinning at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // A thread for each connection keeps a slow window procedure from holding up other
        // requests, including one that comes back from the process it is itself waiting for.
        std::thread(RemoteWindows::Answer, fd).detach();
    }
}

} // namespace

RemoteWindows& RemoteWindows::Instance() {
    static RemoteWindows* remote = new RemoteWindows;
    return *remote;
}

// Gives the folder where the user's processes meet, creating it when needed, or an empty string
// when no private one can be had. Processes find each other only if they arrive at the same path,
// so the runtime folder and session name must agree between them.
std::string RemoteWindows::EndpointFolder() {
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        base = runtime;
    } else {
        base = "/tmp/zebulo-" + std::to_string(::geteuid());
        if (!MakePrivateFolder(base)) {
            return {};
        }
    }
    // Each session finds only its own windows, as each log-on session on Windows.
    const std::string session = SessionName();
    const std::string folder = base + (session.empty() ? "/zb-windows" : "/zb-windows-" + session);
    return MakePrivateFolder(folder) ? folder : std::string();
}

void RemoteWindows::StartEndpoint() {
    // Runs once for the process. A failed setup returns normally, so it is not tried again: other
    // processes then cannot reach these windows, though this one can still ask them.
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string path = OwnEndpointPath();
        sockaddr_un address{};
        if (EndpointFolder().empty() || !FillAddress(path, address)) {
            return;
        }
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0) {
            return;
        }
        ::unlink(path.c_str()); // left by an earlier process with our id
        // The folder is the user's alone, so the socket may have the umask's mode for the moment
        // before it is narrowed; changing the process's umask would change it for every thread.
        const bool bound =
            ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(path.c_str(), 0600) == 0;
        // Listening starts only after the mode is narrowed, so no connection can be made before
        // that.
        if (!bound || ::listen(listener, 16) != 0) {
            ::close(listener);
            return;
        }
        std::thread(Listen, listener).detach();
        // The socket file goes first so that new askers no longer find it. Then the process waits
        // for answers under way, about two seconds at most (2000 steps of 1 ms), so a stuck one
        // cannot block the exit for good.
        std::atexit([] {
            ::unlink(OwnEndpointPath().c_str());
            for (int i = 0; i < 2000 && inFlight.load() > 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    });
}

HWND RemoteWindows::Find(LPCSTR className, LPCSTR windowName) {
    RemoteRequest request = NewRequest(RemoteOp::Find);
    Payload payload;
    // Values below 0x10000 are class atoms, not pointers, and must not be read as strings.
    if (className != nullptr && reinterpret_cast<UINT_PTR>(className) >= 0x10000) {
        request.flags |= kRemoteHasClass;
        payload.className = className;
    } else if (className != nullptr) {
        return nullptr; // a class atom means nothing in another process
    }
    if (windowName != nullptr) {
        request.flags |= kRemoteHasTitle;
        payload.title = windowName;
    }
    // The same bound Answer applies; a longer name would only be refused by each process in turn.
    if (payload.className.size() > kRemoteMaxName || payload.title.size() > kRemoteMaxName) {
        return nullptr;
    }
    // The first process with a match wins, in the order readdir lists the sockets, which is not a
    // front-to-back order of windows.
    for (const std::string& path : OtherEndpoints()) {
        const auto reply = Exchange(path, request, payload);
        if (reply && reply->status == static_cast<std::uint32_t>(RemoteStatus::Done) && reply->result != 0) {
            const DWORD number = static_cast<DWORD>(reply->result);
            // Remembering the owner lets the next call on this window go straight to it.
            std::lock_guard lock(TheOwners().mutex);
            TheOwners().endpointOf[number] = path;
            return DwordToHandle<HWND>(number);
        }
    }
    return nullptr;
}

bool RemoteWindows::Exists(HWND hwnd) {
    // Any Done reply will do. Handle answers Query only for top-level windows, so another
    // process's child window reports false.
    return AskOwner(hwnd, NewRequest(RemoteOp::Query)).has_value();
}

bool RemoteWindows::IsVisible(HWND hwnd) {
    const auto reply = AskOwner(hwnd, NewRequest(RemoteOp::Query));
    return reply && (reply->result & kRemoteVisible) != 0;
}

bool RemoteWindows::GetRect(HWND hwnd, RECT* rect) {
    const auto reply = AskOwner(hwnd, NewRequest(RemoteOp::Rect));
    if (!reply || rect == nullptr) {
        return false;
    }
    *rect = RECT{RemoteRectPart(reply->result, 0), RemoteRectPart(reply->result, 1),
                 RemoteRectPart(reply->result, 2), RemoteRectPart(reply->result, 3)};
    return true;
}

DWORD RemoteWindows::OwnerProcess(HWND hwnd) {
    const auto reply = AskOwner(hwnd, NewRequest(RemoteOp::Owner));
    // Zero stands for no answer. The range test keeps the cast to DWORD from cutting a larger
    // value down to a wrong id.
    if (!reply || reply->result <= 0 || reply->result > static_cast<std::int64_t>(UINT32_MAX)) {
        return 0;
    }
    return static_cast<DWORD>(reply->result);
}

BOOL RemoteWindows::Show(HWND hwnd, int command) {
    RemoteRequest request = NewRequest(RemoteOp::Show);
    request.arg = static_cast<std::uint32_t>(command);
    const auto reply = AskOwner(hwnd, request);
    // FALSE can mean that no process claimed the window or that ShowWindow itself returned FALSE;
    // the caller cannot tell which. SetForeground has the same double meaning.
    return reply ? static_cast<BOOL>(reply->result) : FALSE;
}

BOOL RemoteWindows::SetForeground(HWND hwnd) {
    const auto reply = AskOwner(hwnd, NewRequest(RemoteOp::Foreground));
    return reply ? static_cast<BOOL>(reply->result) : FALSE;
}

// Returns whether an owner answered; the window's own answer goes to `result`, which must not be
// null and stays untouched on failure. The call blocks until the reply arrives, so `data` need
// only live that long.
bool RemoteWindows::CopyData(HWND hwnd, WPARAM sender, ULONG_PTR dwData, const void* data, DWORD length,
                             LRESULT* result) {
    // Data over the limit would be refused by Answer anyway, so it is turned down before anything
    // is sent. Exactly 4 MiB still passes, and a null pointer is accepted only with length 0.
    if (length > kRemoteMaxData || (length > 0 && data == nullptr)) {
        return false;
    }
    RemoteRequest request = NewRequest(RemoteOp::CopyData);
    // A window handle is a 32-bit number on every side.
    request.arg = static_cast<std::uint32_t>(sender);
    request.dwData = dwData;
    Payload payload;
    payload.data = data;
    payload.dataLength = length;
    const auto reply = AskOwner(hwnd, request, payload);
    if (!reply) {
        return false;
    }
    *result = static_cast<LRESULT>(reply->result);
    return true;
}

} // namespace platform::user
