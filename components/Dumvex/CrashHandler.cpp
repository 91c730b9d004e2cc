/*
 * Turns a fatal signal into a dump, a text report and a send attempt, then lets the signal end the
 * process. Install stores the sink and hooks the signals; from then on control enters at OnSignal,
 * where m_reporter picks the one thread that runs Report. Report asks the sink for the file names,
 * writes both files through CreateFile and a writer on the raw descriptor, and leaves sending to a
 * child process. Restore undoes Install and runs from the destructor.
 */
#include "components/Dumvex/CrashHandler.h"

#include "components/Dumvex/SafeWriter.h"
#include "platform/sys/Path.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The report runs on this stack, and its path buffers alone are PATH_MAX bytes each, so a minimal
// signal stack would be too tight.
constexpr std::size_t kAltStackSize = 256 * 1024;

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// An interrupted nanosleep stores the time left in pause, so the loop resumes with the remainder
// and not the full wait. The argument must stay below 1000, since the nanosecond field may not
// reach a full second.
void SleepMilliseconds(long milliseconds) {
    timespec pause{0, milliseconds * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// A Windows path as a Linux one. An ASCII path only needs its separators turned, which is safe at
// the time of a crash; GBK beyond ASCII needs the platform's conversion, which may allocate and is
// used only then.
bool ToLinuxPath(const char* windows, char (&out)[PATH_MAX]) {
    bool ascii = true;
    std::size_t i = 0;
    // The bound keeps one byte for the terminator. For example, C:\dumps\a.dmp becomes
    // C:/dumps/a.dmp, with the drive prefix left as it is.
    for (; windows[i] != 0 && i + 1 < sizeof out; ++i) {
        const unsigned char c = static_cast<unsigned char>(windows[i]);
        ascii = ascii && c < 0x80;
        out[i] = c == '\\' ? '/' : static_cast<char>(c);
    }
    out[i] = 0;
    // The bytes copied so far are discarded here and the whole path is converted again from the
    // original; a result that does not fit with its terminator is refused.
    if (!ascii) {
        const std::string resolved = platform::ResolvePath(windows);
        if (resolved.size() + 1 > sizeof out) {
            return false;
        }
        resolved.copy(out, resolved.size());
        out[resolved.size()] = 0;
    }
    return out[0] != 0;
}

// Returns -1 for an empty or unusable path, which the callers take as a reason to skip that file.
// An existing file is emptied, and a new one is readable by its owner only.
int CreateFile(const char* windowsPath) {
    char path[PATH_MAX];
    if (windowsPath[0] == 0 || !ToLinuxPath(windowsPath, path)) {
        return -1;
    }
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// The context is the one the kernel hands to the signal handler, so these are the registers at the
// point of the crash, not those of the reporting code.
void WriteRegisters(CSafeWriter& out, const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    static constexpr struct {
        const char* name;
        int index;
    } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP},   {"rbp", REG_RBP}, {"rax", REG_RAX},
                      {"rbx", REG_RBX}, {"rcx", REG_RCX},   {"rdx", REG_RDX}, {"rsi", REG_RSI},
                      {"rdi", REG_RDI}, {"r8", REG_R8},     {"r9", REG_R9},   {"r10", REG_R10},
                      {"r11", REG_R11}, {"r12", REG_R12},   {"r13", REG_R13}, {"r14", REG_R14},
                      {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& reg : kRegisters) {
        out.Text(reg.name).Text(" ").Hex(static_cast<std::uint64_t>(uc->uc_mcontext.gregs[reg.index])).Line();
    }
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) {
        out.Text("x").Decimal(i).Text(" ").Hex(uc->uc_mcontext.regs[i]).Line();
    }
    out.Text("sp ").Hex(uc->uc_mcontext.sp).Line();
    out.Text("pc ").Hex(uc->uc_mcontext.pc).Line();
    out.Text("pstate ").Hex(uc->uc_mcontext.pstate).Line();
#else
    static_cast<void>(uc);
    out.Text("(registers not known on this processor)").Line();
#endif
}

} // namespace

CCrashHandler& CCrashHandler::Instance() {
    static CCrashHandler handler;
    return handler;
}

CCrashHandler::~CCrashHandler() {
    Restore();
}

void CCrashHandler::Install(IDumvexSink* sink) {
    // Stored before the installed check, so a later call replaces the sink without hooking the
    // signals twice.
    m_pSink.store(sink);
    if (m_installed) {
        return;
    }
    // The unwinder loads its library on first use, which must not happen inside the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    m_pAltStack = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_pAltStack != MAP_FAILED) {
        stack_t stack{};
        stack.ss_sp = m_pAltStack;
        stack.ss_size = kAltStackSize;
        ::sigaltstack(&stack, nullptr);
    } else {
        // Without the alternate stack the handlers are still installed and run on the crashing
        // thread's own stack. Null also tells Restore that there is nothing to unmap.
        m_pAltStack = nullptr;
    }
    struct sigaction action {};
    action.sa_sigaction = &CCrashHandler::OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // The previous actions are kept by signal number, so a signal added to the list must have a
    // number below the size of m_previous.
    for (int signal : kFatalSignals) {
        ::sigaction(signal, &action, &m_previous[signal]);
    }
    m_installed = true;
}

void CCrashHandler::Restore() {
    if (!m_installed) {
        return;
    }
    for (int signal : kFatalSignals) {
        ::sigaction(signal, &m_previous[signal], nullptr);
    }
    // The kernel must stop using the stack before its memory is unmapped.
    if (m_pAltStack != nullptr) {
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
        ::munmap(m_pAltStack, kAltStackSize);
        m_pAltStack = nullptr;
    }
    m_installed = false;
}

void CCrashHandler::OnSignal(int signal, siginfo_t* info, void* context) {
    CCrashHandler& self = Instance();
    const int thread = static_cast<int>(::syscall(SYS_gettid));
    int idle = 0;
    // When the exchange fails, idle receives the id of the reporting thread. If that is this
    // thread's own id, the report itself crashed, and control falls through to the default action.
    if (self.m_reporter.compare_exchange_strong(idle, thread)) {
        self.Report(signal, info, context);
    } else if (idle != thread) {
        // Another thread is reporting; it ends the process when it is done.
        for (;;) {
            SleepMilliseconds(100);
        }
    }
    // Done, or a crash inside the report: the default action, once this handler returns.
    struct sigaction fallback {};
    // The signal is blocked while its handler runs, so the raise below stays pending and takes
    // effect on return.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void CCrashHandler::Report(int signal, const siginfo_t* info, const void* context) {
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    IDumvexSink* sink = m_pSink.load();
    // With no sink there are no file names, so nothing is written and the signal simply takes its
    // default action.
    if (sink == nullptr) {
        return;
    }
    m_files.Clear();
    sink->PrepareDumpFiles(&m_files);
    WriteDump(m_files.GetDumpPath(), signal, info, context, frames, frameCount);
    WriteReport(m_files.GetReportPath(), signal, info, frameCount);
    sink->OnDumpEvent(signal, frameCount);
    SendInChild(signal, frameCount);
}

void CCrashHandler::WriteDump(const char* path, int signal, const siginfo_t* info, const void* context,
                              void* const* frames, int frameCount) {
    const int fd = CreateFile(path);
    if (fd < 0) {
        return;
    }
    {
        // The inner block ends the writer before the frames go straight to the same descriptor,
        // which keeps them after the header lines.
        CSafeWriter out(fd);
        out.Text("Dumvex dump 1").Line();
        out.Text("signal ")
            .Decimal(signal)
            .Text(" ")
            .Text(SignalName(signal))
            .Text(" code ")
            .Decimal(info->si_code);
        out.Text(" address ").Hex(reinterpret_cast<std::uintptr_t>(info->si_addr)).Line();
        out.Text("process ").Decimal(::getpid()).Text(" thread ").Decimal(::syscall(SYS_gettid)).Line();
        out.Text("registers").Line();
        WriteRegisters(out, context);
        out.Text("stack ").Decimal(frameCount).Line();
    }
    // One line a frame: module, symbol and offset when known, address.
    ::backtrace_symbols_fd(frames, frameCount, fd);
    ::close(fd);
}

void CCrashHandler::WriteReport(const char* path, int signal, const siginfo_t* info, int frameCount) {
    const int fd = CreateFile(path);
    if (fd < 0) {
        return;
    }
    char program[PATH_MAX];
    // readlink adds no terminator, hence the spare byte; on failure the program name is left
    // empty.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    program[length > 0 ? length : 0] = 0;
    {
        CSafeWriter out(fd);
        out.Text("Crash report").Line();
        out.Text("Program: ").Text(program).Line();
        out.Text("Process: ").Decimal(::getpid()).Line();
        out.Text("Time: ")
            .Decimal(static_cast<std::int64_t>(::time(nullptr)))
            .Text(" (seconds since 1970, UTC)")
            .Line();
        out.Text("Signal: ").Decimal(signal).Text(" ").Text(SignalName(signal)).Line();
        out.Text("Fault address: ").Hex(reinterpret_cast<std::uintptr_t>(info->si_addr)).Line();
        out.Text("Frames: ").Decimal(frameCount).Line();
        out.Text("Dump: ").Text(m_files.GetDumpPath()).Line();
    }
    ::close(fd);
}

void CCrashHandler::SendInChild(int signal, int frameCount) {
    const pid_t child = ::_Fork();
    if (child == 0) {
        // A crash while sending must end the child and not start a second report from it.
        for (int fatal : kFatalSignals) {
            ::signal(fatal, SIG_DFL);
        }
        ::alarm(kSendLimitSeconds);
        m_pSink.load()->SendReport(signal, frameCount);
        ::_exit(0);
    }
    if (child < 0) {
        return;
    }
    // Polls every 100 ms, 600 times for the 60 second limit, then kills the child and reaps it. A
    // waitpid result of 0 means it is still running; an error other than EINTR ends the wait.
    for (int waited = 0; waited < kSendLimitSeconds * 10; ++waited) {
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) {
            return;
        }
        SleepMilliseconds(100);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}
