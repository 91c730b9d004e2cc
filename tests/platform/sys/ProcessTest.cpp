/*
 * Starts a real helper program through the process calls and checks what arrives at the other end.
 * The fixture links the helper into a temporary program folder; Run takes a command line through
 * start, wait, exit code and handle closing, and Received reads back the arguments the helper
 * wrote to a file. Tests of failed starts, of a program still running and of shell launches make
 * the calls directly, because Run expects a start that succeeds and a program that ends by itself.
 */
#include "platform/sys/Process.h"

#include "platform/sys/Path.h"
#include "tests/platform/sys/SysPeer.h"
#include "tests/support/TempFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using test::sys::PeerPath;

// In milliseconds: a program that hangs fails its test after 10 s instead of blocking the run.
constexpr DWORD kWait = 10000;

class ProcessTest : public ::testing::Test {
protected:
    // The fixture's program folder holds the peer, as bin holds the programs.
    ProcessTest() { std::filesystem::create_symlink(PeerPath(), m_folders.Linux("program/sys_peer")); }

    // Runs the command line, waits for the program and returns its exit code.
    DWORD Run(const char* application, std::string commandLine, const char* folder = nullptr) {
        STARTUPINFO startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        // The command line is passed as a writable buffer, which is why Run takes the string by
        // value and hands over its own copy. A null folder leaves the program in the caller's
        // current folder.
        if (!CreateProcess(application, commandLine.data(), nullptr, nullptr, FALSE,
                           CREATE_DEFAULT_ERROR_MODE, nullptr, folder, &startup, &info)) {
            ADD_FAILURE() << "not started: " << commandLine << " error " << GetLastError();
            return static_cast<DWORD>(-1);
        }
        EXPECT_NE(info.dwProcessId, 0u);
        // EXPECT and not ASSERT, since ASSERT cannot leave a function that returns a value. After
        // a time-out the code goes on, and both handles, which belong to the caller, are still
        // closed.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, kWait), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return code;
    }

    // The arguments the peer wrote to the file.
    std::vector<std::string> Received(const std::string& linuxFile) {
        std::ifstream in(linuxFile, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            // Each line is a length, a colon and the text, such as "5:plain". The first colon is
            // the separator, so later ones stay in the text, and the length exposes an argument
            // that was cut or that broke across lines.
            std::size_t colon = line.find(':');
            std::string text = line.substr(colon + 1);
            EXPECT_EQ(std::to_string(text.size()), line.substr(0, colon));
            lines.push_back(text);
        }
        return lines;
    }

    test::TempFolders m_folders;
    std::string m_peer = platform::ToWindowsPath(PeerPath());
};

TEST_F(ProcessTest, ArgumentsArriveAsTheWindowsRulesSplitThem) {
    std::string out = m_folders.Linux("argv.txt");
    // Without the C++ escapes the tail reads: plain "two words" say\"hi\" "" back\\slash "end\\"
    // and a quoted GBK text. Backslashes count as escapes just before a quote: back\\slash keeps
    // both, the pair in "end\\" becomes one and the quote after it closes the argument, and \" is
    // a literal quote. The empty pair of quotes must still arrive as an argument.
    std::string line =
        "\"" + m_peer + "\" argv \"" + out +
        "\" plain \"two words\" say\\\"hi\\\" \"\" back\\\\slash \"end\\\\\" \"\xC4\xE3\xBA\xC3\"";
    EXPECT_EQ(Run(nullptr, line), 0u);
    std::vector<std::string> expected = {"plain",
                                         "two words",
                                         "say\"hi\"",
                                         "",
                                         "back\\\\slash",
                                         "end\\",
                                         "\xE4\xBD\xA0\xE5\xA5\xBD"}; // GBK reaches the program as UTF-8
    EXPECT_EQ(Received(out), expected);
}

TEST_F(ProcessTest, ExeNameFindsTheExecutableInTheProgramFolderCaseInsensitively) {
    // The link is called sys_peer, so the lookup has to ignore case and do without the extension.
    EXPECT_EQ(Run(nullptr, "SYS_Peer.EXE exit 3"), 3u);
    EXPECT_EQ(Run(nullptr, "sys_peer exit 4"), 4u);
    // The application name wins; the command line reaches it as it stands.
    EXPECT_EQ(Run(m_peer.c_str(), "whatever exit 5"), 5u);
}

TEST_F(ProcessTest, UnquotedProgramPathWithBlanksAndWorkingFolder) {
    std::filesystem::create_directories(m_folders.Linux("with space/sub"));
    std::filesystem::create_symlink(PeerPath(), m_folders.Linux("with space/Peer"));
    std::string program = m_folders.Windows("with space/peer.exe");
    // The blank in the folder name must not end the program's name: the arguments start after
    // peer.exe.
    EXPECT_EQ(Run(nullptr, program + " exit 6"), 6u);
    // A relative file lands in the working folder given.
    EXPECT_EQ(Run(nullptr, program + " argv out.txt x", m_folders.Windows("with space/sub").c_str()), 0u);
    EXPECT_EQ(Received(m_folders.Linux("with space/sub/out.txt")), std::vector<std::string>{"x"});
    // A bare name is looked for in the program folder only: a program planted in the current folder
    // does not run.
    std::filesystem::current_path(m_folders.Linux("with space"));
    std::string line = "peer.exe argv out.txt y";
    PROCESS_INFORMATION info{};
    STARTUPINFO startup{};
    EXPECT_FALSE(
        CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // WinExec has no separate error code to ask for: it returns the error itself, and values above
    // 31 mean success.
    EXPECT_EQ(WinExec("peer.exe argv out.txt y", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Received(m_folders.Linux("with space/sub/out.txt")), std::vector<std::string>{"x"});
}

// A started program inherits nothing but its standard streams: a socket or pipe this process holds
// (made without close-on-exec by code that never thought of children) would otherwise stay open in
// it, and a server would never see the connection end when this process closes its end.
TEST_F(ProcessTest, AStartedProgramInheritsNoDescriptorButItsStandardStreams) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    const std::string out = m_folders.Linux("fds.txt");
    EXPECT_EQ(Run(nullptr, "\"" + m_peer + "\" fds \"" + out + "\""), 0u);
    std::ifstream listed(out);
    std::string text((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
    // A file that was never written would read as empty too, so this check depends on the exit
    // code 0 expected above.
    EXPECT_EQ(text, "") << "descriptors the program was started with";
    ::close(socketFd);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(ProcessTest, FailuresAreReported) {
    std::string missing = "no_such_program.exe a";
    PROCESS_INFORMATION info{};
    STARTUPINFO startup{};
    EXPECT_FALSE(CreateProcess(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The program exists here and the working folder does not, which must give a different error
    // from a missing program.
    std::string line = "sys_peer exit 0";
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               m_folders.Windows("missing").c_str(), &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_EQ(WinExec("no_such_program.exe", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_GT(WinExec("sys_peer.exe exit 0", 1), 31u);
}

TEST_F(ProcessTest, TerminatedProcessReportsTheGivenCodeAndIsListedWhileItRuns) {
    std::string line = "sys_peer sleep";
    PROCESS_INFORMATION info{};
    STARTUPINFO startup{};
    ASSERT_TRUE(
        CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    // Asking for the code of a running program succeeds and gives STILL_ACTIVE, so a caller has to
    // wait first to get the real code.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20), WAIT_TIMEOUT);

    // Other tests run peers too: look for this one.
    auto holds = [&](const char* name) {
        auto listed = platform::FindProcessesByName(name);
        return std::find(listed.begin(), listed.end(), info.dwProcessId) != listed.end();
    };
    // The extension may be left out, but case matters and the whole name must match, unlike the
    // lookup that starts a program.
    EXPECT_TRUE(holds("sys_peer.exe"));
    EXPECT_TRUE(holds("sys_peer"));
    EXPECT_FALSE(holds("SYS_PEER.exe"));
    EXPECT_FALSE(holds("sys_pee"));

    EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
    // Both handles name the process.
    EXPECT_EQ(WaitForSingleObject(info.hThread, kWait), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 9u);
    // The program has already ended, so a second termination fails.
    EXPECT_FALSE(TerminateProcess(info.hProcess, 1));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

TEST_F(ProcessTest, ShellOpensOnlyWebAddressesThroughTheLauncher) {
    std::string record = m_folders.Linux("launched.txt");
    std::string script = m_folders.Linux("launcher");
    // The temporary stream closes the script at the end of this statement. That has to come before
    // the launch, as Linux refuses to execute a file that is still open for writing. The script
    // records its arguments one per line.
    std::ofstream(script) << "#!" << ZB_PYTHON << "\nimport sys\nopen(" << '"' << record << '"'
                          << ", 'w').write('\\n'.join(sys.argv[1:]))\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("PLATFORM_BROWSER_LAUNCHER", script.c_str(), 1);

    // Refused are other schemes, a plain path, addresses with a blank or a line break, and one
    // without a host.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "\\tmp\\x.html", "ftp://a/b",
                                "http://a b", "http://a\nb", "http://"}) {
        EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", refused, nullptr, nullptr, 1)),
                  SE_ERR_NOASSOC)
            << refused;
    }
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "print", "http://x/", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    EXPECT_FALSE(std::filesystem::exists(record));

    // The capital scheme must be accepted, and the ampersand, quotes and semicolon must reach the
    // launcher untouched. Had a shell split the address, the record would differ.
    const char* address = "HTTPS://example.test/a?b=1&c=\"2\";rm";
    EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", address, nullptr, nullptr, 1)), 32);
    // The launcher runs on its own; wait for its record.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The record exists as soon as the script opens it, which is before the text is written, hence
    // this extra pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, address);
}

} // namespace
