// The room's order to download a file, as a hostile room could send it, and the download server's
// answer: an input is the order's record ([mode][url length][name length][url][name][run]), and
// what follows it is what the server on this machine answers each request with. The core is made
// once for the run, on a program folder of its own that holds copies of the components; the run
// has a network of its own, where the server listens on port 80. A download runs
// to its end (the window of a download in the foreground closes by itself when it ends). After
// each order the program folder holds nothing but its own files and what the order named, no link
// among them, and nothing beside it was written.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/GameInfo.h"
#include "frame/core/Quillet.h"
#include "fuzz/frame/FrameFuzzRun.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/MessageQueue.h"
#include "tests/support/RecordingGameView.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Answers every connection with the current answer once its request has come, then closes.
class DownloadServer {
public:
    bool Start() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(80);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 8) != 0) {
            return false;
        }
        std::thread([this] { Run(); }).detach(); // serves until the process ends
        return true;
    }
    void Serve(std::string answer) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answer = std::move(answer);
    }

private:
    void Run() {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::string answer;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                answer = m_answer;
            }
            char chunk[4096];
            std::string request;
            pollfd wait{client, POLLIN, 0};
            while (request.find("\r\n\r\n") == std::string::npos && ::poll(&wait, 1, 1000) > 0) {
                const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
                if (got <= 0) {
                    break;
                }
                request.append(chunk, static_cast<std::size_t>(got));
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            while (::poll(&wait, 1, 200) > 0 && ::recv(client, chunk, sizeof(chunk), 0) > 0) {
            }
            ::close(client);
        }
    }

    int m_listener = -1;
    std::mutex m_lock;
    std::string m_answer;
};

fs::path g_Root; // the run's folder: the program folder and a folder beside it

struct tagRun {
    DownloadServer server;
    test::RecordingGameView view;
    CQuillet core;
    std::map<fs::path, fs::file_time_type> own; // what the run's folder holds of its own
};

tagRun* g_Run = nullptr;

// Every entry below `folder`, links not followed.
std::set<fs::path> Entries(const fs::path& folder) {
    std::set<fs::path> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        entries.insert(it->path());
    }
    return entries;
}

// A file of the download of `name` (GBK, as the order gives it): the name on disk, in any case,
// or it with an ending of the download's own.
bool Names(const std::string& file, const std::string& name) {
    const std::string wanted = platform::GbkToUtf8(name);
    return !wanted.empty() && file.size() >= wanted.size() &&
           std::equal(wanted.begin(), wanted.end(), file.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!test::frame_fuzz::PrivateNetwork()) {
        std::fprintf(stderr, "fuzz_download_record: no network namespace of its own; nothing is fuzzed\n");
        return 0;
    }
    auto* run = new tagRun();
    if (!run->server.Start()) {
        std::fprintf(stderr, "fuzz_download_record: no download server; nothing is fuzzed\n");
        return 0;
    }
    g_Root = test::frame_fuzz::PrivateProgramFolder("fuzz-download");
    std::error_code error;
    fs::create_directories(g_Root / "beside", error);
    frame::SetMessageBoxPresenter(
        [](HWND, const std::string&, const std::string&, frame::BoxKind) { return frame::BoxAnswer::Ok; });
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return 0; });
    tagGameInfo info;
    info.Reset();
    std::strcpy(info.moduleShortName, "FuzzGame");
    run->core.Init(&run->view, &info, nullptr, "FuzzGame");
    // A folder's time moves with what it holds; a file's only when it is written.
    for (const fs::path& entry : Entries(g_Root)) {
        run->own[entry] = fs::is_directory(entry) ? fs::file_time_type{} : fs::last_write_time(entry);
    }
    g_Run = run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_Run == nullptr || size < 4) {
        return 0;
    }
    // The record is as long as its lengths say; the server's answer follows it.
    const std::size_t record = std::min<std::size_t>(size, 3 + data[1] + data[2] + 1);
    g_Run->server.Serve(std::string(reinterpret_cast<const char*>(data) + record, size - record));
    const auto bytes = std::make_unique<BYTE[]>(record);
    std::memcpy(bytes.get(), data, record);
    CQuilletDownloads& downloads = g_Run->core.Downloads();
    downloads.OnDownloadFileRecord(bytes.get(), static_cast<int>(record));
    // A download in the background ends with its notice; it has ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&message);
        }
        if (!downloads.SilentDownload().IsBusy()) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            __builtin_trap(); // a download without an end
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // What the order named, and nothing else; then the folder is as it was for the next input.
    // The record's name is a C string: the program takes it up to its first zero byte.
    std::string name(reinterpret_cast<const char*>(data) + std::min<std::size_t>(record, 3 + data[1]),
                     std::min<std::size_t>(data[2], size > 3u + data[1] ? size - 3 - data[1] : 0));
    name.resize(std::min(name.size(), name.find('\0')));
    std::error_code error;
    for (const auto& [entry, written] : g_Run->own) {
        if (!fs::is_directory(entry) && fs::last_write_time(entry, error) != written) {
            __builtin_trap(); // the program's own files replaced by an order
        }
    }
    std::set<fs::path> added;
    for (const fs::path& entry : Entries(g_Root)) {
        if (g_Run->own.count(entry) != 0) {
            continue;
        }
        const fs::path inside = entry.lexically_relative(g_Root / "program");
        if (inside.empty() || *inside.begin() == ".." || fs::is_symlink(entry) ||
            (!fs::is_directory(entry) && !Names(entry.filename().string(), name))) {
            __builtin_trap(); // a file the order did not name, a link, or a file outside the folder
        }
        added.insert(entry);
    }
    for (const fs::path& entry : added) {
        fs::remove_all(entry, error);
    }
    return 0;
}
