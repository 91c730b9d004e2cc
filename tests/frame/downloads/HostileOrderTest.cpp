// The real frame core in a copy of the program folder takes the orders a hostile server sends
// (sub 151 downloads, sub 144 module updates) from the download test server on loopback: a signed
// file becomes only the file it was signed for and never an older version of it, unsigned data
// lands in the game's folder and never in the root, nothing runs unasked, a download stops at its
// ceiling, and no link is written through. What changed on disk is listed, and must be nothing
// but what the case allows.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/Quillet.h"
#include "lobby/core/trust/TrustCheck.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a folder holds, entry by entry: a file's bytes, a link's target with the size and time of
// what it points at (a write through the link shows), a folder as such.
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const fs::path& folder) {
    Snapshot entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) {
            struct stat target {};
            const int found = ::stat(it->path().c_str(), &target);
            entries[name] =
                "link " + fs::read_symlink(it->path()).string() + " " +
                (found == 0 ? std::to_string(target.st_size) + " " + std::to_string(target.st_mtim.tv_sec) +
                                  "." + std::to_string(target.st_mtim.tv_nsec)
                            : std::string("dangling"));
        } else if (it->is_directory()) {
            entries[name] = "folder";
        } else {
            entries[name] = ReadFile(it->path());
        }
    }
    return entries;
}

// Every entry made, removed or changed, as "+name", "-name" or "~name".
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changes;
    for (const auto& [name, held] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            changes.push_back("-" + name);
        } else if (now->second != held) {
            changes.push_back("~" + name);
        }
    }
    for (const auto& [name, held] : after) {
        if (before.count(name) == 0) {
            changes.push_back("+" + name);
        }
    }
    return changes;
}

// Sub 151's record: [mode][url length][name length][url][name][run].
std::vector<BYTE> DownloadRecord(const std::string& url, const std::string& name, BOOL run = FALSE,
                                 BYTE mode = 0) {
    std::vector<BYTE> bytes{mode, static_cast<BYTE>(url.size()), static_cast<BYTE>(name.size())};
    bytes.insert(bytes.end(), url.begin(), url.end());
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(run ? 1 : 0);
    return bytes;
}

class HostileOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zb-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "served");
        fs::create_directories(m_Root / "outside");
        m_Keys.emplace(m_Root);
        m_Server.emplace((m_Root / "served").string());
        // A build of only some programs lacks the sample game and the root's settings: files of
        // their names stand in.
        fs::create_directories(m_Program / "Tictac");
        for (const char* name : {"Tictac/Tictac.so", "VoipBuddy.ini", "ChatPhrase.ini"}) {
            if (!fs::exists(m_Program / name)) {
                WriteFile(m_Program / name, std::string("installed ") + name);
            }
        }
        // The install's trust key and its record of the module's version, in the Trust folder.
        fs::create_directories(m_Program / "Trust");
        fs::copy_file(m_Keys->PublicKey(), m_Program / "Trust" / "service.pem");
        WriteFile(m_Program / "Trust" / "Trust.ini",
                  "[Frame]\nTrustKey=service.pem\n[Versions]\nTictac/Tictac.so=5\n");
        platform::SetProgramFolderForTest(m_Program.Folder().string());
        frame::StartValues() = {};
        frame::StartValues().trustKey = InstalledTrustKey();
        frame::StartValues().downloadSite = m_Server->Url("/files");
        tagGameInfo info;
        info.Reset();
        platform::CopyGbk(info.moduleShortName, "Tictac");
        ASSERT_TRUE(m_Core.Init(&m_View, &info, nullptr, "Tictac"));
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string&, frame::BoxKind) {
                m_Boxes.push_back(text);
                return m_Answer;
            });
        m_Before = TakeSnapshot(m_Program.Folder());
    }
    void TearDown() override {
        frame::SetMessageBoxPresenter({});
        platform::SetProgramFolderForTest("");
        m_Server.reset();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // The server's order (chair 255), carried out to its end.
    void Order(int sub, const std::vector<BYTE>& record = {}) {
        m_Core.OnFrameSubCommand(255, sub, record.empty() ? nullptr : record.data(),
                                 static_cast<int>(record.size()));
        ASSERT_TRUE(test::PumpUntil([&] { return !m_Core.Downloads().SilentDownload().IsBusy(); }, 60000));
    }
    std::vector<std::string> Changed() const { return Changes(m_Before, TakeSnapshot(m_Program.Folder())); }
    fs::path Served(const std::string& name) const { return m_Root / "served" / name; }

    // The copy holds the game's folder and the root's own settings and a library as files of
    // its own; everything else of the build is linked.
    test::ProgramFolderCopy m_Program{{"Tictac", "VoipBuddy.ini", "ChatPhrase.ini", "libplatform_web.so"}};
    fs::path m_Root;
    std::optional<test::download::ServiceKeys> m_Keys;
    std::optional<test::download::DownloadServer> m_Server;
    test::RecordingGameView m_View;
    CQuillet m_Core;
    Snapshot m_Before;
    std::vector<std::string> m_Boxes;
    frame::BoxAnswer m_Answer = frame::BoxAnswer::No;
};

TEST_F(HostileOrderTest, ASignedFileBecomesOnlyItselfAndNeverAnOlderVersionOfItself) {
    const fs::path module = m_Program / "Tictac" / "Tictac.so";
    const std::string installed = ReadFile(module);
    // One after the other; the install says version 5 is in place.
    const struct {
        const char* bytes;
        const char* place; // "" signs the bytes alone, the older form
        int version;
        const char* key;
        bool replaces;
    } cases[] = {
        {"\x7f"
         "ELF bare",
         "", 9, "key.pem", false},
        {"\x7f"
         "ELF another file",
         "libplatform_web.so", 9, "key.pem", false},
        {"\x7f"
         "ELF another game",
         "TictacOwn/TictacOwn.so", 9, "key.pem", false},
        {"\x7f"
         "ELF older than the install",
         "Tictac/Tictac.so", 4, "key.pem", false},
        {"\x7f"
         "ELF somebody else's",
         "Tictac/Tictac.so", 6, "other.pem", false},
        {"\x7f"
         "ELF version 6",
         "Tictac/Tictac.so", 6, "key.pem", true},
        {"\x7f"
         "ELF version 5",
         "Tictac/Tictac.so", 5, "key.pem", false}, // older than what came
        {"\x7f"
         "ELF version 7",
         "Tictac/Tictac.so", 7, "key.pem", true},
    };
    std::string expected = installed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFile(Served("Tictac.dll"), c.bytes);
        if (*c.place == '\0') {
            m_Keys->Sign(Served("Tictac.dll"), c.key);
        } else {
            m_Keys->SignFor(Served("Tictac.dll"), c.place, c.version, c.key);
        }
        Order(FRAME_SUB_UPDATE_CLIENT);
        expected = c.replaces ? c.bytes : expected;
        EXPECT_EQ(ReadFile(module), expected);
    }
    // Only the module, its backup and the signature that brought it changed.
    EXPECT_EQ(Changed(), (std::vector<std::string>{"~Tictac/Tictac.so", "+Tictac/Tictac.so.bak",
                                                   "+Tictac/Tictac.so.sig"}));

    // The module's own signed file, ordered under a library's name of the root (or of the game's
    // folder), becomes neither.
    m_Before = TakeSnapshot(m_Program.Folder());
    m_Keys->SignFor(Served("Tictac.dll"), "Tictac/Tictac.so", 8);
    Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/Tictac.dll"), "libplatform_web.so"));
    EXPECT_EQ(Changed(), std::vector<std::string>{});
    EXPECT_FALSE(m_Server->Requests().empty());
}

TEST_F(HostileOrderTest, DataTheServerOrdersLandsInTheGamesFolderUnlessSignedForTheRoot) {
    // The root's own settings (a voice proxy, chat phrases) and files the frame would read there.
    for (const char* name : {"VoipBuddy.ini", "ChatPhrase.ini", "AreaData.INI", "vorule.htm"}) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string("[Server]\nProxy=attacker ") + name;
        WriteFile(Served(name), bytes);
        m_Before = TakeSnapshot(m_Program.Folder());
        Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url(std::string("/files/") + name), name));
        EXPECT_EQ(Changed(), std::vector<std::string>{std::string("+Tictac/") + name});
        EXPECT_EQ(ReadFile(m_Program / "Tictac" / name), bytes);
    }
    // Signed for another file of the root: still only the game's folder.
    const std::string signedBytes = "[Server]\nProxy=the service's own";
    WriteFile(Served("voip"), signedBytes);
    m_Keys->SignFor(Served("voip"), "ChatPhrase.ini");
    m_Before = TakeSnapshot(m_Program.Folder());
    Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/voip"), "VoipBuddy.ini"));
    EXPECT_EQ(Changed(), (std::vector<std::string>{"~Tictac/VoipBuddy.ini", "+Tictac/VoipBuddy.ini.bak"}));
    // Signed for its place in the root: it takes it, the old file kept beside it.
    const std::string old = ReadFile(m_Program / "VoipBuddy.ini");
    m_Keys->SignFor(Served("voip"), "VoipBuddy.ini");
    m_Before = TakeSnapshot(m_Program.Folder());
    Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/voip"), "VoipBuddy.ini"));
    EXPECT_EQ(Changed(),
              (std::vector<std::string>{"~VoipBuddy.ini", "+VoipBuddy.ini.bak", "+VoipBuddy.ini.sig"}));
    EXPECT_EQ(ReadFile(m_Program / "VoipBuddy.ini"), signedBytes);
    EXPECT_EQ(ReadFile(m_Program / "VoipBuddy.ini.bak"), old);
}

TEST_F(HostileOrderTest, NothingIsRunBeforeThePlayerSaidYesToItsName) {
    const fs::path marker = m_Root / "outside" / "started";
    WriteFile(Served("setup.sh"), "#!/bin/sh\necho \"$0\" >> '" + marker.string() + "'\n");
    m_Keys->SignFor(Served("setup.sh"), "setup.sh");
    // No: in the background and in the download window, nothing is fetched, nothing runs.
    for (BYTE mode : {0, 1}) {
        SCOPED_TRACE(mode);
        m_Boxes.clear();
        Order(FRAME_SUB_DOWNLOAD_FILE,
              DownloadRecord(m_Server->Url("/files/setup.sh"), "setup.sh", TRUE, mode));
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0], "是否下载并运行程序：[ setup.sh ]");
    }
    EXPECT_TRUE(m_Server->Requests().empty());
    EXPECT_EQ(Changed(), std::vector<std::string>{});
    // Yes: fetched, checked, and started with its whole path.
    m_Answer = frame::BoxAnswer::Yes;
    m_Boxes.clear();
    Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/setup.sh"), "setup.sh", TRUE));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"是否下载并运行程序：[ setup.sh ]"});
    ASSERT_TRUE(
        test::PumpUntil([&] { return ReadFile(marker) == (m_Program / "setup.sh").string() + "\n"; }, 20000));
}

TEST_F(HostileOrderTest, AnOrderPastTheCeilingStopsAndLeavesNoPart) {
    // Without a length, and with a length far past what a download may bring.
    for (const std::string path : {"/endless/big.dat", "/announce/209715200"}) {
        SCOPED_TRACE(path);
        Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url(path), "big.dat"));
        EXPECT_EQ(Changed(), std::vector<std::string>{});
    }
    EXPECT_EQ(m_Server->Requests().size(), 2u);
}

TEST_F(HostileOrderTest, ATargetInTheShapeOfALinkIsRefusedAndNothingOutsideIsWritten) {
    // Dangling links in the game's folder, in the root, and in the place of the part file, and a
    // link to a file outside that exists.
    WriteFile(m_Root / "outside" / "kept", "kept");
    fs::create_symlink(m_Root / "outside" / "notes.txt", m_Program / "Tictac" / "notes.txt");
    fs::create_symlink(m_Root / "outside" / "area", m_Program / "AreaData.INI");
    fs::create_symlink(m_Root / "outside" / "part", m_Program / "Tictac" / "rules.htm.dlg");
    fs::create_symlink(m_Root / "outside" / "kept", m_Program / "Tictac" / "kept.txt");
    WriteFile(Served("hostile"), "hostile bytes");
    m_Before = TakeSnapshot(m_Program.Folder());
    for (const char* name : {"notes.txt", "AreaData.INI", "kept.txt"}) {
        SCOPED_TRACE(name);
        Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/hostile"), name));
        EXPECT_EQ(Changed(), std::vector<std::string>{});
    }
    // The stale part's link goes (never what it points at), and the file lands as a file.
    Order(FRAME_SUB_DOWNLOAD_FILE, DownloadRecord(m_Server->Url("/files/hostile"), "rules.htm"));
    EXPECT_EQ(Changed(), (std::vector<std::string>{"-Tictac/rules.htm.dlg", "+Tictac/rules.htm"}));
    EXPECT_EQ(ReadFile(m_Program / "Tictac" / "rules.htm"), "hostile bytes");
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(m_Root / "outside")) {
        outside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(outside, std::vector<std::string>{"kept"});
    EXPECT_EQ(ReadFile(m_Root / "outside" / "kept"), "kept");
}

TEST_F(HostileOrderTest, AGameNamedLikeTheTrustFolderTakesNoOrder) {
    // Its folder would be the install's Trust folder, with the key every signature is checked by.
    CQuillet core;
    tagGameInfo info;
    info.Reset();
    platform::CopyGbk(info.moduleShortName, "Trust");
    ASSERT_TRUE(core.Init(&m_View, &info, nullptr, "Trust"));
    m_Before = TakeSnapshot(m_Program.Folder());
    WriteFile(Served("key"), "-----BEGIN PUBLIC KEY-----\nthe attacker's\n");
    for (const char* name : {"service.pem", "Trust.ini"}) {
        const auto record = DownloadRecord(m_Server->Url("/files/key"), name);
        core.OnFrameSubCommand(255, FRAME_SUB_DOWNLOAD_FILE, record.data(), static_cast<int>(record.size()));
        EXPECT_FALSE(core.Downloads().SilentDownload().IsBusy()) << name;
        EXPECT_FALSE(core.Downloads().DownloadFile(m_Server->Url("/files/key").c_str(), name, 1, FALSE));
    }
    EXPECT_TRUE(m_Server->Requests().empty());
    EXPECT_EQ(Changed(), std::vector<std::string>{});
}

} // namespace
