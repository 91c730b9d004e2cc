// The complaint form as the complaint server could answer it: a server on loopback (one thread for
// the run) reads each complaint's line and answers with the input's bytes, then closes. A form
// made for the input sends a complaint and must come back within its deadline with one of its two
// outcomes: the number of a complaint the server took, exactly as the answer gave it, or the
// failure; and its send button usable again.

#include "components/QuerelDLL/QuerelStandIn.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

extern "C" IQuerel* dllCreateQuerel(DWORD version, LPCSTR serverAddress, WORD serverPort);

namespace {

constexpr char kSent[] = "投诉已发送，编号 ";
constexpr char kFailed[] = "投诉发送失败，请稍后再试。";
constexpr char kSending[] = "正在发送...";

class AnswerServer {
public:
    AnswerServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            __builtin_trap(); // no loopback to fuzz on
        }
        m_port = ntohs(address.sin_port);
        std::thread([this] { Run(); }).detach(); // serves until the process ends
    }
    WORD Port() const { return static_cast<WORD>(m_port); }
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
            // The complaint's line first, then the answer and the end.
            char chunk[4096];
            std::string line;
            pollfd wait{client, POLLIN, 0};
            while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 1000) > 0) {
                const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
                if (got <= 0) {
                    break;
                }
                line.append(chunk, static_cast<std::size_t>(got));
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            while (::poll(&wait, 1, 200) > 0 && ::recv(client, chunk, sizeof(chunk), 0) > 0) {
            }
            ::close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::string m_answer;
};

std::string Text(HWND window) {
    char text[256]{};
    GetWindowText(window, text, sizeof text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnswerServer server;
    // A form of its own for each input, shown as the lobby shows it and released after it.
    IQuerel* querel = dllCreateQuerel(QUEREL_VERSION, "127.0.0.1", server.Port());
    querel->AddTopic("有人作弊", "有人利用非正常的手段");
    querel->SetUser("demo", "");
    const HWND form = static_cast<CQuerelStandIn*>(querel)->Window();
    if (form == nullptr) {
        __builtin_trap();
    }
    server.Serve(std::string(reinterpret_cast<const char*>(data), size));
    const HWND status = GetDlgItem(form, IDC_QUEREL_STATUS);
    SetWindowText(GetDlgItem(form, IDC_QUEREL_TEXT), "有人作弊。");
    SetWindowText(status, "");
    SendMessage(form, WM_COMMAND, IDOK, 0);
    // The form waits five seconds at most for each read of the answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    std::string shown;
    while ((shown = Text(status)) == kSending && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&message);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // The number shown is the one the answer's first line gives, when it is a whole number that
    // fits; any other answer took nothing.
    std::string first(reinterpret_cast<const char*>(data), size);
    first = first.substr(0, first.find('\n'));
    if (!first.empty() && first.back() == '\r') {
        first.pop_back();
    }
    const std::string digits = first.rfind("OK ", 0) == 0 ? first.substr(3) : std::string();
    const bool number = !digits.empty() && digits.size() <= 10 &&
                        digits.find_first_not_of("0123456789") == std::string::npos &&
                        std::stoull(digits) >= 1 && std::stoull(digits) <= 0xFFFFFFFFULL;
    const std::string taken =
        number ? kSent + std::to_string(std::stoull(digits)) + "，请等待网管处理。" : "";
    if (number ? shown != taken : shown != kFailed) {
        __builtin_trap(); // no outcome within the deadline, or another one than the answer gives
    }
    if (!IsWindowEnabled(GetDlgItem(form, IDOK))) {
        __builtin_trap(); // the next complaint could not be sent
    }
    querel->Release();
    return 0;
}
