// Downloads over real HTTP from the download test server: the background downloader and the
// download window, with their results, the swap, and programs that start only when signed.

#include "frame/base/FrameStart.h"
#include "frame/downloads/DownloadDlg.h"
#include "frame/downloads/SilentlyDownload.h"
#include "lobby/core/trust/TrustCheck.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/sys/Path.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DownloadRunTest : public ::testing::Test {
protected:
    DownloadRunTest()
        : m_Root(fs::temp_directory_path() / ("zb-fetch-" + std::to_string(::getpid()))),
          m_Served((fs::create_directories(m_Root / "served"), fs::create_directories(m_Root / "target"),
                    (m_Root / "served").string())),
          m_Server(m_Served) {}
    ~DownloadRunTest() override { fs::remove_all(m_Root); }

    void SetUp() override {
        frame::StartValues() = {};
        // The targets are the program folder's files: a signature names its file's place there.
        frame::StartValues().programFolder = platform::ToWindowsPath((m_Root / "target").string());
    }

    void Serve(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_Root / "served" / name, std::ios::binary) << bytes;
    }
    std::string Target(const std::string& name) const {
        return platform::ToWindowsPath((m_Root / "target" / name).string());
    }
    fs::path TargetFile(const std::string& name) const { return m_Root / "target" / name; }
    std::string ReadTarget(const std::string& name) const {
        std::ifstream in(TargetFile(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The service's keys; the frame trusts its public half from now on.
    void MakeKeys() {
        m_Keys.emplace(m_Root);
        frame::StartValues().trustKey = platform::ToWindowsPath(m_Keys->PublicKey().string());
    }
    // The served file signed for the target `place` of the program folder.
    void Sign(const std::string& served, const std::string& place, const char* key = "key.pem") {
        m_Keys->SignFor(m_Root / "served" / served, place, 1, key);
    }

    // A background download to its end; whether the new file was swapped in.
    std::optional<BOOL> RunSilently(CSilentlyDownload& download) {
        std::optional<BOOL> swapped;
        download.SetDoneHook([&](const std::string&, BOOL done) { swapped = done; });
        test::PumpUntil([&] { return swapped.has_value(); }, 30000);
        return swapped;
    }

    fs::path m_Root;
    std::string m_Served;
    test::download::DownloadServer m_Server;
    std::optional<test::download::ServiceKeys> m_Keys;
};

TEST_F(DownloadRunTest, BackgroundDownloadsSwapInAndFailuresLeaveTheTarget) {
    const std::string bytes = test::download::SomeBytes(300000, 1);
    Serve("game.dll", bytes);
    CSilentlyDownload download;
    ASSERT_TRUE(download.Start(m_Server.Url("/files/game.dll").c_str(), Target("game.bin").c_str(), FALSE));
    EXPECT_TRUE(download.IsBusy());
    // One at a time: a second start is refused and does not disturb the first.
    EXPECT_FALSE(download.Start(m_Server.Url("/files/game.dll").c_str(), Target("other.bin").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), TRUE);
    EXPECT_FALSE(download.IsBusy());
    EXPECT_EQ(ReadTarget("game.bin"), bytes);
    EXPECT_FALSE(fs::exists(TargetFile("game.bin.bak")));

    // Again over the file: the old one becomes the backup.
    Serve("game.dll", "second");
    ASSERT_TRUE(download.Start(m_Server.Url("/files/game.dll").c_str(), Target("game.bin").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), TRUE);
    EXPECT_EQ(ReadTarget("game.bin"), "second");
    EXPECT_EQ(ReadTarget("game.bin.bak"), bytes);

    // An error status, a broken body and a refused connection go back to idle with the old file.
    const int closedPort = test::FreeLoopbackPort();
    for (const std::string& url : {m_Server.Url("/status/404"), m_Server.Url("/broken/game.dll"),
                                   "http://127.0.0.1:" + std::to_string(closedPort) + "/files/game.dll"}) {
        SCOPED_TRACE(url);
        ASSERT_TRUE(download.Start(url.c_str(), Target("game.bin").c_str(), FALSE));
        EXPECT_EQ(RunSilently(download), FALSE);
        EXPECT_EQ(ReadTarget("game.bin"), "second");
    }
    // A failed download straight into a new target leaves no half file.
    ASSERT_TRUE(download.Start(m_Server.Url("/broken/game.dll").c_str(), Target("fresh.bin").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), FALSE);
    EXPECT_FALSE(fs::exists(TargetFile("fresh.bin")));
    EXPECT_FALSE(download.HoldsFetcher());
    // Starts that do not happen hold no fetcher either: a target that cannot be prepared, a
    // scheme the fetcher refuses.
    EXPECT_FALSE(download.Start(nullptr, Target("x").c_str(), FALSE));
    EXPECT_FALSE(download.Start(m_Server.Url("/files/game.dll").c_str(), "nofolder", FALSE));
    EXPECT_FALSE(download.HoldsFetcher());
    EXPECT_FALSE(download.Start("ftp://127.0.0.1/game.dll", Target("ftp.bin").c_str(), FALSE));
    EXPECT_FALSE(download.HoldsFetcher());
    EXPECT_FALSE(download.IsBusy());
}

TEST_F(DownloadRunTest, ADownloadedProgramStartsOnlyWhenTheServiceSignedIt) {
    MakeKeys();
    const std::string marker = (m_Root / "started").string();
    Serve("setup", "#!/bin/sh\necho \"$0\" >> '" + marker + "'\n");
    Sign("setup", "kept");
    Serve("unsigned", "#!/bin/sh\necho unsigned >> '" + marker + "'\n");
    Serve("forged", "#!/bin/sh\necho forged >> '" + marker + "'\n");
    Sign("forged", "forged", "other.pem");
    CSilentlyDownload download;
    for (const char* name : {"unsigned", "forged"}) {
        ASSERT_TRUE(
            download.Start(m_Server.Url(std::string("/files/") + name).c_str(), Target(name).c_str(), TRUE));
        EXPECT_EQ(RunSilently(download), FALSE);
        EXPECT_FALSE(fs::exists(TargetFile(name))) << name; // thrown away, never run
    }
    // Without the run flag a signed script lands (it is code, so only signed) and is not started;
    // the signature that brought it stays beside it, the one fetched beside the download is gone.
    ASSERT_TRUE(download.Start(m_Server.Url("/files/setup").c_str(), Target("kept").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), TRUE);
    EXPECT_TRUE(fs::exists(TargetFile("kept")));
    EXPECT_FALSE(fs::exists(TargetFile("kept.dlg.sig")));
    tagSignedFor kept;
    EXPECT_TRUE(ReadSignedFor(Target("kept").c_str(), Target("kept.sig").c_str(),
                              frame::StartValues().trustKey.c_str(), kept));
    EXPECT_EQ(kept.strPlace, "kept");
    // A name with a blank stays one program name.
    Sign("setup", "my setup");
    ASSERT_TRUE(download.Start(m_Server.Url("/files/setup").c_str(), Target("my setup").c_str(), TRUE));
    EXPECT_EQ(RunSilently(download), TRUE);
    ASSERT_TRUE(test::PumpUntil([&] { return fs::exists(marker); }, 20000));
    std::string started;
    test::PumpUntil([&] {
        std::ifstream in(marker);
        std::getline(in, started);
        return !started.empty();
    });
    EXPECT_EQ(started, TargetFile("my setup").string());
    std::ifstream in(marker);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), TargetFile("my setup").string() + "\n");
    // No key configured: nothing is trusted.
    EXPECT_FALSE(ReadSignedFor(Target("kept").c_str(), Target("kept.sig").c_str(), "", kept));
}

TEST_F(DownloadRunTest, CodeReplacesCodeOnlyWithTheServicesSignatureCheckedBeforeTheSwap) {
    MakeKeys();
    const std::string old = "\x7f"
                            "ELF old library";
    const std::string fresh = "\x7f"
                              "ELF new library";
    Serve("unsigned.so", fresh);
    Serve("forged.so", fresh);
    Serve("tampered.so", fresh);
    Serve("honest.so", "\x7f"
                       "ELF other bytes");
    Serve("signed.so", fresh);
    // Each signed for the target's place: by somebody else, for other bytes, by the service.
    auto signFor = [&](const std::string& place) {
        Sign("forged.so", place, "other.pem");
        Sign("honest.so", place);
        fs::rename(m_Root / "served" / "honest.so.sig", m_Root / "served" / "tampered.so.sig");
        Sign("signed.so", place);
    };
    CSilentlyDownload download;
    // Libraries by name, a program by its execute bit, a module by its bytes under a data name.
    for (const char* name : {"Korrin.so", "libplatform_user.so", "frame", "module.dat", "Korrin.dll"}) {
        SCOPED_TRACE(name);
        std::ofstream(TargetFile(name), std::ios::binary) << old;
        if (std::string(name) == "frame") {
            fs::permissions(TargetFile(name), fs::perms::owner_exec, fs::perm_options::add);
        }
        signFor(name);
        // A signature of the new bytes left from earlier beside the target or its download
        // vouches for nothing: the server sends none this time.
        fs::copy_file(m_Root / "served" / "signed.so.sig", TargetFile(std::string(name) + ".sig"));
        fs::copy_file(m_Root / "served" / "signed.so.sig", TargetFile(std::string(name) + ".dlg.sig"));
        for (const char* served : {"unsigned.so", "forged.so", "tampered.so"}) {
            SCOPED_TRACE(served);
            ASSERT_TRUE(download.Start(m_Server.Url(std::string("/files/") + served).c_str(),
                                       Target(name).c_str(), FALSE));
            EXPECT_EQ(RunSilently(download), FALSE);
            EXPECT_EQ(ReadTarget(name), old);
            EXPECT_FALSE(fs::exists(TargetFile(std::string(name) + ".dlg")));
            EXPECT_FALSE(fs::exists(TargetFile(std::string(name) + ".bak")));
        }
        ASSERT_TRUE(download.Start(m_Server.Url("/files/signed.so").c_str(), Target(name).c_str(), FALSE));
        EXPECT_EQ(RunSilently(download), TRUE);
        EXPECT_EQ(ReadTarget(name), fresh);
        EXPECT_EQ(ReadTarget(std::string(name) + ".bak"), old);
        EXPECT_FALSE(fs::exists(TargetFile(std::string(name) + ".dlg.sig")));
    }
    // A library that is not there yet never lands unsigned either, not even for a moment under its
    // own name: it arrives beside it.
    signFor("Fresh.so");
    ASSERT_TRUE(
        download.Start(m_Server.Url("/files/unsigned.so").c_str(), Target("Fresh.so").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), FALSE);
    EXPECT_FALSE(fs::exists(TargetFile("Fresh.so")));
    ASSERT_TRUE(download.Start(m_Server.Url("/files/signed.so").c_str(), Target("Fresh.so").c_str(), FALSE));
    EXPECT_EQ(RunSilently(download), TRUE);
    EXPECT_EQ(ReadTarget("Fresh.so"), fresh);
    // The same in the download window.
    CDownloadDlg refused(m_Server.Url("/files/unsigned.so").c_str(), Target("Korrin.so").c_str(), nullptr);
    EXPECT_EQ(refused.DoModal(), CDownloadDlg::kResultFailed);
    EXPECT_EQ(ReadTarget("Korrin.so"), fresh);
    // Data to be run is code too.
    Serve("data.txt", "plain text");
    CDownloadDlg toRun(m_Server.Url("/files/data.txt").c_str(), Target("data.txt").c_str(), nullptr);
    toRun.SetSignedOnly(TRUE);
    EXPECT_EQ(toRun.DoModal(), CDownloadDlg::kResultFailed);
    EXPECT_FALSE(toRun.Verified());
    EXPECT_FALSE(fs::exists(TargetFile("data.txt")));
}

// The download window, stopped by its button once the transfer has begun.
class StoppedDownloadDlg : public CDownloadDlg {
public:
    using CDownloadDlg::CDownloadDlg;
    void OnTimer(UINT_PTR id) override {
        CDownloadDlg::OnTimer(id);
        if (id == kSecondTimer && ++m_seconds == 2) {
            char text[64] = {};
            GetDlgItemText(1042, text, sizeof text);
            speed = text;
            ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(1039, BN_CLICKED), 0);
        }
    }
    std::string speed;

private:
    int m_seconds = 0;
};

// The download window given keys while the file still arrives slowly: Enter at its first second,
// Escape at its third.
class KeyedDownloadDlg : public CDownloadDlg {
public:
    using CDownloadDlg::CDownloadDlg;
    void OnTimer(UINT_PTR id) override {
        CDownloadDlg::OnTimer(id);
        if (id != kSecondTimer) {
            return;
        }
        ++seconds;
        if (seconds == 1 || seconds == 3) {
            const HWND focus = ::GetFocus();
            ::PostMessage(focus != nullptr ? focus : m_hWnd, WM_KEYDOWN, seconds == 1 ? VK_RETURN : VK_ESCAPE,
                          0);
        }
    }
    int seconds = 0;
};

TEST_F(DownloadRunTest, EnterDoesNothingInTheDownloadWindowAndEscapeStopsIt) {
    Serve("big.dll", test::download::SomeBytes(600000, 3));
    KeyedDownloadDlg keyed(m_Server.Url("/slow/big.dll").c_str(), Target("keyed.dll").c_str(), nullptr);
    EXPECT_EQ(keyed.DoModal(), CDownloadDlg::kResultCancelled);
    // Enter left it running: only Escape, two seconds on, ended it.
    EXPECT_EQ(keyed.seconds, 3);
    EXPECT_FALSE(fs::exists(TargetFile("keyed.dll")));
}

TEST_F(DownloadRunTest, TheDownloadWindowEndsWithTheDownloadsResult) {
    Serve("game.dll", test::download::SomeBytes(100000, 2));
    const int closedPort = test::FreeLoopbackPort();
    const struct {
        std::string url;
        std::string target;
        INT_PTR result;
    } cases[] = {
        {m_Server.Url("/files/game.dll"), Target("game.bin"), IDOK},
        {m_Server.Url("/files/game.dll"), Target("game.bin"), IDOK}, // over it, with a backup
        {m_Server.Url("/status/404"), Target("game.bin"), CDownloadDlg::kResultFailed},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", Target("game.bin"), IDCANCEL},
        {"", Target("game.bin"), CDownloadDlg::kResultNotStarted},
        {m_Server.Url("/files/game.dll"), "nofolder", CDownloadDlg::kResultNotStarted},
        {"gopher://127.0.0.1/x", Target("game.bin"), CDownloadDlg::kResultNotStarted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        CDownloadDlg dialog(c.url.c_str(), c.target.c_str(), nullptr);
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
    EXPECT_EQ(ReadTarget("game.bin").size(), 100000u);

    // The stop button ends it with 0 while the file still arrives slowly; the half file goes.
    Serve("big.dll", test::download::SomeBytes(600000, 3));
    StoppedDownloadDlg stopped(m_Server.Url("/slow/big.dll").c_str(), Target("slow.dll").c_str(), nullptr);
    EXPECT_EQ(stopped.DoModal(), CDownloadDlg::kResultCancelled);
    EXPECT_FALSE(stopped.speed.empty());
    EXPECT_FALSE(fs::exists(TargetFile("slow.dll")));
}

} // namespace
