/*
 * Takes a player's complaint in a form and reports it to a server without blocking the window. The
 * setters store what the form needs, and SetUser creates the window on first use and shows it.
 * Send checks the input, builds one tab-separated line and starts m_Sender, which runs Exchange
 * and ComplaintNumber and posts the result back as WM_QUEREL_ANSWER. OnMessage then joins the
 * worker and updates the controls, so the worker itself touches none of them. A joinable m_Sender
 * marks a complaint still in progress.
 */
#include "components/QuerelDLL/QuerelStandIn.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/Focus.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr char kClassName[] = "QuerelComplaintForm";
// Posted by the worker when the exchange is over: wParam is the complaint number, or 0 when the
// sending failed.
constexpr UINT WM_QUEREL_ANSWER = WM_APP + 61;
constexpr int kWidth = 380;
constexpr int kHeight = 330;
// The longest answer taken, and the time the server has for it after the complaint went.
constexpr std::size_t kAnswerLimit = 64;
constexpr long long kExchangeLimitMs = 5000;

// Milliseconds of a clock that setting the system time does not move, so a deadline built on it
// holds. 12 s and 345678901 ns give 12345.
long long MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// One field of the line: no tab or line break of the player's text splits it.
std::string Field(std::string text) {
    // Tabs separate the fields and a line feed ends the complaint, so each such character becomes
    // one space: "a\r\nb" turns into "a", two spaces and "b".
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// The number of the complaint the server took: "OK " and a decimal number from 1 to 4294967295,
// nothing after it but a carriage return. Anything else, a sign, a number that does not fit or a
// number followed by more, is no number (0), and the sending failed.
unsigned ComplaintNumber(const std::string& answer) {
    if (answer.rfind("OK ", 0) != 0) {
        return 0;
    }
    // With the prefix gone, "OK 42\r" leaves "42\r" here and gives 42. "OK 0" gives 0 and so
    // counts as a failure too.
    std::string digits = answer.substr(3);
    if (!digits.empty() && digits.back() == '\r') {
        digits.pop_back();
    }
    // At most ten digits and nothing else: this keeps std::stoull from throwing on an empty,
    // non-numeric or huge string. Ten digits can still exceed 32 bits, as 4294967296 does, hence
    // the range check after the conversion.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const unsigned long long number = std::stoull(digits);
    return number <= 0xFFFFFFFFULL ? static_cast<unsigned>(number) : 0;
}

// The window's text, cut to 1023 bytes by the buffer, which also holds the terminating null.
std::string Text(HWND window) {
    char text[1024]{};
    GetWindowText(window, text, sizeof text);
    return text;
}

} // namespace

CQuerelStandIn::CQuerelStandIn(LPCSTR serverAddress, WORD serverPort)
    : m_strServer(serverAddress != nullptr ? serverAddress : ""), m_wPort(serverPort) {}

// The worker uses this object and posts to its window, so it is joined before either goes. The
// wait can last as long as a running exchange. Clearing the user data cuts the window's link to
// the object before DestroyWindow sends its last messages.
CQuerelStandIn::~CQuerelStandIn() {
    if (m_Sender.joinable()) {
        m_Sender.join();
    }
    if (m_hWnd != nullptr) {
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

// Ends the object's life, so the caller must not use the pointer afterwards.
void CQuerelStandIn::Release() {
    delete this;
}

void CQuerelStandIn::SetHelpPage(LPCSTR url) {
    m_strHelpPage = url != nullptr ? url : "";
}

// The record must have at least the 272 bytes of tagComplaintPosition, for that many are copied
// whatever the caller's type. A null record leaves the last position in place.
void CQuerelStandIn::SetPosition(LPCVOID record) {
    if (record != nullptr) {
        std::memcpy(&m_Position, record, sizeof m_Position);
        // The location is later read as a C string, so it is ended here even if the caller filled
        // all 128 bytes.
        m_Position.szLocation[sizeof m_Position.szLocation - 1] = '\0';
    }
}

// The list box is filled from m_Topics only when CreateForm runs, so topics have to be added
// before the first SetUser.
void CQuerelStandIn::AddTopic(LPCSTR title, LPCSTR description) {
    m_Topics.emplace_back(title != nullptr ? title : "", description != nullptr ? description : "");
}

void CQuerelStandIn::SetCallMethod(ICallMethod*) {}

void CQuerelStandIn::SetMemberLevel(int level) {
    m_nMemberLevel = level;
}

void CQuerelStandIn::SetUser(LPCSTR account, LPCSTR) {
    m_strAccount = account != nullptr ? account : "";
    // The window is made once and afterwards only hidden, so later calls find it with the player's
    // unsent text still in it. The location and the status line are renewed at each showing.
    if (m_hWnd == nullptr && !CreateForm()) {
        return;
    }
    SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_LOCATION),
                  (std::string("位置：") + m_Position.szLocation).c_str());
    SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_STATUS), "");
    ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
}

bool CQuerelStandIn::CreateForm() {
    platform::EnsureControlClasses();
    if (!RegisterUserDataWindowClass<CQuerelStandIn>(kClassName)) {
        return false;
    }
    // Centres the form: on a 1920 by 1080 screen it starts at 770, 375. On a screen smaller than
    // the form the corner stays at 0, so the caption can be reached.
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2);
    m_hWnd = CreateWindowEx(0, kClassName, "投诉与求助", WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth,
                            kHeight, nullptr, nullptr, nullptr, nullptr);
    if (m_hWnd == nullptr) {
        return false;
    }
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // Leaves a margin of 10 at each side, as the children start at 10.
    const int width = client.right - 20;
    // A control of the form. Its place holds edges in client coordinates, not a size: the topic
    // list's {10, 28, 140, 200} becomes 130 wide and 172 high.
    struct Child {
        LPCSTR className;
        LPCSTR text;
        DWORD style;
        int id;
        RECT place;
    };
    const Child children[] = {
        {"Static", "", SS_LEFT, IDC_QUEREL_LOCATION, {10, 8, 10 + width, 24}},
        {"ListBox",
         "",
         LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
         IDC_QUEREL_TOPICS,
         {10, 28, 140, 200}},
        {"Static", "", SS_LEFT, IDC_QUEREL_DESCRIPTION, {148, 28, 10 + width, 120}},
        {"Edit",
         "",
         ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_TABSTOP,
         IDC_QUEREL_TEXT,
         {148, 124, 10 + width, 200}},
        {"Static", "", SS_LEFT, IDC_QUEREL_STATUS, {10, 208, 10 + width, 226}},
        {"Button",
         "发送",
         BS_DEFPUSHBUTTON | WS_TABSTOP,
         IDOK,
         {client.right - 170, client.bottom - 34, client.right - 95, client.bottom - 10}},
        {"Button",
         "关闭",
         BS_PUSHBUTTON | WS_TABSTOP,
         IDCANCEL,
         {client.right - 85, client.bottom - 34, client.right - 10, client.bottom - 10}},
    };
    for (const Child& child : children) {
        CreateWindowEx(0, child.className, child.text, WS_CHILD | WS_VISIBLE | child.style, child.place.left,
                       child.place.top, child.place.right - child.place.left,
                       child.place.bottom - child.place.top, m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(child.id)), nullptr, nullptr);
    }
    SendMessage(GetDlgItem(m_hWnd, IDC_QUEREL_TEXT), EM_LIMITTEXT, 500, 0);
    const HWND topics = GetDlgItem(m_hWnd, IDC_QUEREL_TOPICS);
    // The list has no sorting style, so a row's index is also the topic's index in m_Topics.
    // ShowTopic and Send rely on that.
    for (const auto& topic : m_Topics) {
        SendMessage(topics, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(topic.first.c_str()));
    }
    // Selecting by message sends no LBN_SELCHANGE, so the first description has to be shown by the
    // call that follows.
    SendMessage(topics, LB_SETCURSEL, 0, 0);
    ShowTopic();
    return true;
}

void CQuerelStandIn::ShowTopic() {
    const LRESULT topic = SendMessage(GetDlgItem(m_hWnd, IDC_QUEREL_TOPICS), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when nothing is selected, as with an empty list; the
    // description is then cleared.
    const bool known = topic >= 0 && topic < static_cast<LRESULT>(m_Topics.size());
    SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_DESCRIPTION),
                  known ? m_Topics[static_cast<std::size_t>(topic)].second.c_str() : "");
}

// Runs on the worker thread. It reads only its argument, m_strServer and m_wPort, and those two
// members are set in the constructor alone, so no lock is needed.
std::string CQuerelStandIn::Exchange(const std::string& line) const {
    in_addr address{};
    // Complaints go to a test server on this machine only.
    if (::inet_pton(AF_INET, m_strServer.c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127 ||
        m_wPort == 0) {
        // An address that is not dotted decimal, such as a host name, ends here as well, because
        // inet_pton does not resolve names.
        return "";
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return "";
    }
    // Bounds each blocking call to five seconds, so a silent server cannot hold the worker, and
    // with it the destructor's join, forever.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(m_wPort);
    peer.sin_addr = address;
    std::string answer;
    // A line sent only in part counts as not sent and leaves the answer empty. MSG_NOSIGNAL turns
    // a connection closed by the server into an error instead of a SIGPIPE that would end the
    // process.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 &&
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        // The answer is one short line ("OK <number>"): a server that sends more without its end,
        // or takes longer than the exchange's limit over it, has given no answer.
        const long long end = MonotonicMs() + kExchangeLimitMs;
        char chunk[128];
        while (answer.find('\n') == std::string::npos && answer.size() <= kAnswerLimit) {
            // The time left is worked out anew for each chunk, so a server that trickles single
            // bytes cannot stretch the wait beyond the one limit.
            const long long left = end - MonotonicMs();
            pollfd ready{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) {
                answer.clear();
                break;
            }
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) {
                // The server closed the connection or the read failed. What came so far is kept,
                // so a last line without a line feed still counts.
                break;
            }
            answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // Without a line feed find gives npos, and the minimum takes the whole answer. A chunk can
    // bring more than the limit at once, so the length is checked again: a line end at 80 gives an
    // empty answer.
    const std::size_t lineEnd = std::min(answer.find('\n'), answer.size());
    return lineEnd <= kAnswerLimit ? answer.substr(0, lineEnd) : std::string();
}

void CQuerelStandIn::Send() {
    // Stays joinable until WM_QUEREL_ANSWER is handled, even if the thread has already finished.
    // Assigning a new thread over a joinable one would end the process.
    if (m_Sender.joinable()) {
        return; // one complaint on its way at a time
    }
    const LRESULT topic = SendMessage(GetDlgItem(m_hWnd, IDC_QUEREL_TOPICS), LB_GETCURSEL, 0, 0);
    const std::string text = Text(GetDlgItem(m_hWnd, IDC_QUEREL_TEXT));
    if (topic < 0 || topic >= static_cast<LRESULT>(m_Topics.size()) || text.empty()) {
        SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_STATUS), "请选择投诉类型并填写情况说明。");
        return;
    }
    // Only the text fields pass through Field, since the numbers cannot contain a separator.
    const std::string line = platform::FormatString(
        "COMPLAINT %u\t%s\t%u,%u,%u,%u\t%s\t%s\t%s\n", static_cast<unsigned>(m_Position.dwUserID),
        Field(m_strAccount).c_str(), static_cast<unsigned>(m_Position.dwKindID),
        static_cast<unsigned>(m_Position.dwServerID), static_cast<unsigned>(m_Position.wTableID),
        static_cast<unsigned>(m_Position.wChairID),
        Field(m_Topics[static_cast<std::size_t>(topic)].first).c_str(), Field(m_Position.szLocation).c_str(),
        Field(text).c_str());
    SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_STATUS), "正在发送...");
    EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
    // The worker gets its own copies of the line and the window handle, so it reads no member that
    // the window's thread may change meanwhile.
    const HWND window = m_hWnd;
    m_Sender = std::thread(
        [this, line, window] { PostMessage(window, WM_QUEREL_ANSWER, ComplaintNumber(Exchange(line)), 0); });
}

LRESULT CQuerelStandIn::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // The face of its controls around them, as a dialog's.
        const CFilledPaint paint(m_hWnd, RGB(212, 208, 200));
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since WM_PAINT fills it; erasing it first would only
        // flicker.
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Send();
        } else if (LOWORD(wParam) == IDCANCEL) {
            ShowWindow(m_hWnd, SW_HIDE);
        } else if (LOWORD(wParam) == IDC_QUEREL_TOPICS && HIWORD(wParam) == LBN_SELCHANGE) {
            ShowTopic();
        }
        return 0;
    case WM_QUEREL_ANSWER:
        // Posting this message was the worker's last step, so the join is short. It also makes
        // m_Sender free for the next complaint.
        if (m_Sender.joinable()) {
            m_Sender.join();
        }
        EnableWindow(GetDlgItem(m_hWnd, IDOK), TRUE);
        // The text is cleared only on success, so after a failure the player can send it again
        // without retyping it.
        if (wParam != 0) {
            SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_TEXT), "");
        }
        SetWindowText(GetDlgItem(m_hWnd, IDC_QUEREL_STATUS),
                      wParam != 0 ? platform::FormatString("投诉已发送，编号 %u，请等待网管处理。",
                                                           static_cast<unsigned>(wParam))
                                        .c_str()
                                  : "投诉发送失败，请稍后再试。");
        return 0;
    case WM_CLOSE:
        // Hides instead of destroying: m_hWnd stays valid for the next SetUser and for an answer
        // still on its way.
        ShowWindow(m_hWnd, SW_HIDE);
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

extern "C" __attribute__((visibility("default"))) IQuerel*
dllCreateQuerel(DWORD version, LPCSTR serverAddress, WORD serverPort) {
    // The version must match exactly. The caller owns the form it gets and ends it with Release.
    if (version != QUEREL_VERSION) {
        return nullptr;
    }
    return new CQuerelStandIn(serverAddress, serverPort);
}
