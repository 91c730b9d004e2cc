// The lobby's update notice, as the log-on road and the package menu hand it to the real control
// bar, fetched by the real download service over HTTPS from the download test server on loopback
// (a throw-away certificate that CURL_CA_BUNDLE names): every package lands in the data folder's
// staging folder under a name the service chooses, whatever the address calls it, and nothing in
// the user data folder or the program folder changes, also for packages named like the user's
// settings or the programs; the messenger program's download has a staging folder of its own.

#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/LogonCodec.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Folders.h"
#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a folder holds, entry by entry: a file's bytes, a link's target with the size and time of
// what it points at (a write through the link shows), a folder as such.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) {
            struct stat target {};
            ::stat(it->path().c_str(), &target);
            entries[name] = "link " + fs::read_symlink(it->path()).string() + " " +
                            std::to_string(target.st_size) + " " + std::to_string(target.st_mtim.tv_sec) +
                            "." + std::to_string(target.st_mtim.tv_nsec);
        } else if (it->is_directory()) {
            entries[name] = "folder";
        } else {
            entries[name] = ReadFile(it->path());
        }
    }
    return entries;
}

void RunTool(std::vector<std::string> argv) {
    test::ChildProcess child(std::move(argv), test::ChildProcess::Output::Discarded);
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);
}

class LobbyUpdateTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        // The program folder: the build's files linked, so that the bar loads its components here.
        for (const auto& entry : fs::directory_iterator(ZB_BIN_DIR)) {
            fs::create_symlink(entry.path(), m_folders.Linux("program/" + entry.path().filename().string()));
        }
        m_folders.Write("data/CorvaneRes.ini", "[Frame]\nDownloadSite=https://download.zebulo.example\n");
        m_folders.Write("data/Users.INI", "[Users]\nCount=1\n");
        m_folders.Write("data/UserData.ini", "[OptionsSkin]\nSkinPath=Default\n");
        fs::create_directories(m_folders.Linux("served"));

        // A throw-away certificate for 127.0.0.1, the only authority the download trusts here.
        ::setenv("CURL_CA_BUNDLE", Certificate("trusted").c_str(), 1);
        m_Server.emplace(m_folders.Linux("served"), m_folders.Linux("trusted.pem"));

        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDYES;
        });
        ASSERT_TRUE(
            m_Main.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr));
        ASSERT_TRUE(m_Navigation.Create(&m_Main));
        ASSERT_TRUE(m_Bar.CreateBar(&m_Main, &m_Navigation));
        m_Data = Snapshot(m_folders.Linux("data"));
        m_Program = Snapshot(m_folders.Linux("program"));
    }
    void TearDown() override {
        m_Bar.DestroyWindow();
        m_Navigation.DestroyWindow();
        m_Main.DestroyWindow();
        platform::SetMessageBoxResponder({});
        ::unsetenv("CURL_CA_BUNDLE");
        m_Server.reset();
        g_GlobalSettings.m_szDataFolder[0] = 0;
        g_GlobalSettings.m_szProgramFolder[0] = 0;
    }
    // A self-signed certificate for 127.0.0.1 ("<stem>-cert.pem"), and it with its key ("<stem>.pem").
    std::string Certificate(const std::string& stem) {
        const std::string key = m_folders.Linux(stem + "-key.pem");
        const std::string certificate = m_folders.Linux(stem + "-cert.pem");
        RunTool({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                 "-nodes", "-keyout", key, "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1",
                 "-addext", "subjectAltName=IP:127.0.0.1"});
        std::ofstream(m_folders.Linux(stem + ".pem")) << ReadFile(certificate) << ReadFile(key);
        return certificate;
    }
    // Waits until the staging folder holds a file with the served bytes; its name, or empty.
    std::string StagedAs(const std::string& folder, const std::string& bytes) {
        const fs::path staging = m_folders.Linux("data/downLoads/" + folder);
        std::string found;
        test::PumpUntil(
            [&] {
                std::error_code error;
                for (const auto& entry : fs::directory_iterator(staging, error)) {
                    // A part holds the bytes too before it is named: the named file is waited for.
                    if (entry.is_regular_file() && entry.path().extension() != ".part" &&
                        ReadFile(entry.path()) == bytes) {
                        found = entry.path().filename().string();
                        return true;
                    }
                }
                return false;
            },
            30000);
        return found;
    }
    // Whether a package of that address landed under the service's own name, keeping the
    // extension only when it is an installer's.
    ::testing::AssertionResult StagedAsPackage(const std::string& folder, const std::string& bytes,
                                               const char* extension) {
        const std::string name = StagedAs(folder, bytes);
        if (test::download::IsPackageName(name, extension)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "staged as \"" << name << "\"";
    }

    CWnd m_Main;
    CNavigationDlg m_Navigation;
    CDlgControlBar m_Bar;
    std::optional<test::download::DownloadServer> m_Server;
    std::vector<std::string> m_Boxes;
    std::map<std::string, std::string> m_Data;
    std::map<std::string, std::string> m_Program;
};

TEST_F(LobbyUpdateTest, EveryPackageLandsInTheStagingFolderAndNoUserOrProgramFileChanges) {
    // Named like the user's settings, a component of the program folder, the frame, and a package.
    const char* names[] = {"CorvaneRes.ini", "Users.INI", "Jarnic.so", "frame", "setup.exe"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string("package ") + name;
        std::ofstream(m_folders.Linux("served/") + name, std::ios::binary) << bytes;
        // The log-on server's notice, without a question (it installs nothing by itself).
        tagUpdateNotice notice{0, 1, 1, "", "2012.2.2", m_Server->Url(std::string("/files/") + name)};
        ASSERT_TRUE(m_Bar.OfferLobbyUpdate(notice));
        EXPECT_TRUE(StagedAsPackage("", bytes, std::strcmp(name, "setup.exe") == 0 ? ".exe" : ""));
    }
    // The package menu's notice asks first; agreed, it is fetched the same way.
    std::ofstream(m_folders.Linux("served/Skin"), std::ios::binary) << "package Skin";
    tagBarUpdateNotice& notice = m_Bar.UpdateNotice();
    notice = {};
    notice.cbAsk = 1;
    std::strcpy(notice.szVersion, "2012.2.3");
    std::strcpy(notice.szUrl, m_Server->Url("/files/Skin").c_str());
    m_Bar.SendMessage(WM_CB_UPDATE_PACKAGE);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("是否现在安装更新包：[ 2012.2.3 ]"), std::string::npos);
    // Its type is 0, a file the service keeps under the address's name, still in the staging folder.
    EXPECT_EQ(StagedAs("", "package Skin"), "Skin");

    // The user's files are as they were, and no package sits anywhere but in the staging folder
    // (the bar keeps its own click counts beside them).
    const std::map<std::string, std::string> data = Snapshot(m_folders.Linux("data"));
    for (const auto& [name, bytes] : m_Data) {
        EXPECT_EQ(data.count(name) != 0 ? data.at(name) : "(gone)", bytes) << name;
    }
    for (const auto& [name, bytes] : data) {
        EXPECT_TRUE(name.rfind("downLoads", 0) == 0 || bytes.rfind("package", 0) != 0) << name;
    }
    EXPECT_EQ(Snapshot(m_folders.Linux("program")), m_Program);
}

TEST_F(LobbyUpdateTest, ACertificateNoTrustedAuthorityVouchesForFetchesNothing) {
    // A server whose certificate no authority of the download vouches for: refused, nothing lands.
    fs::create_directories(m_folders.Linux("untrusted"));
    Certificate("untrusted");
    test::download::DownloadServer untrusted(m_folders.Linux("untrusted"), m_folders.Linux("untrusted.pem"));
    std::ofstream(m_folders.Linux("untrusted/setup.exe"), std::ios::binary) << "package";
    tagUpdateNotice notice{0, 1, 1, "", "2012.2.2", untrusted.Url("/files/setup.exe")};
    ASSERT_TRUE(m_Bar.OfferLobbyUpdate(notice));
    // The service takes its tasks one after the other: once a later one landed, the first is over.
    std::ofstream(m_folders.Linux("served/later.exe"), std::ios::binary) << "later";
    notice.strAddress = m_Server->Url("/files/later.exe");
    ASSERT_TRUE(m_Bar.OfferLobbyUpdate(notice));
    const std::string later = StagedAs("", "later");
    ASSERT_FALSE(later.empty());
    // Nothing of the refused package, not even its part.
    std::vector<std::string> staged;
    for (const auto& entry : fs::directory_iterator(m_folders.Linux("data/downLoads"))) {
        staged.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(staged, std::vector<std::string>{later});
}

TEST_F(LobbyUpdateTest, TheMessengerDownloadLandsInItsStagingFolderUnderTheServiceName) {
    // The program is not installed: the bar offers it, and on "是" fetches what the settings name.
    // Addresses named like the lobby, a component, the messenger's own program, the user's files
    // (also reached by an escaped "../", or behind a GBK character whose second byte is 0x5C, a
    // backslash to a reader that does not know the code) replace nothing: the file is the service's,
    // with the extension only of an installer.
    const struct {
        const char* served; // the file's name on the server, as the address spells it
        const char* extension;
    } cases[] = {
        {"zebulo", ""},          {"Jarnic.so", ""},
        {"YixMsg.exe", ".exe"},  {"..%2FUsers.INI", ""},
        {"..%5CUsers.INI", ""},  {"CorvaneRes.ini", ""},
        {"%81%5CUsers.INI", ""}, {"%81%5C..%5CSetup.EXE", ".exe"},
    };
    for (const auto& [served, extension] : cases) {
        SCOPED_TRACE(served);
        const std::string bytes = std::string("messenger ") + served;
        std::ofstream(m_folders.Linux("served/") + served, std::ios::binary) << bytes;
        g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "YixOption", "Yix_DownLoadTip", "安装聊天软件？");
        g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "YixOption", "Yix_DownLoadUrl",
                                       m_Server->Url(std::string("/files/") + served).c_str());
        m_Data = Snapshot(m_folders.Linux("data"));
        m_Boxes.clear();
        EXPECT_FALSE(m_Bar.StartYixProgram(TRUE, FALSE, FALSE));
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0], "安装聊天软件？");
        EXPECT_TRUE(StagedAsPackage("YixMsg", bytes, extension));
        EXPECT_EQ(Snapshot(m_folders.Linux("program")), m_Program);
        // Every file of the data folder is as it was, and the download is in the messenger's folder
        // only (the bar keeps its own click counts beside the files).
        const std::map<std::string, std::string> data = Snapshot(m_folders.Linux("data"));
        for (const auto& [entry, kept] : m_Data) {
            EXPECT_EQ(data.count(entry) != 0 ? data.at(entry) : "(gone)", kept) << entry;
        }
        for (const auto& [entry, held] : data) {
            EXPECT_TRUE(entry.rfind("downLoads/YixMsg/", 0) == 0 ||
                        held.find("messenger") == std::string::npos)
                << entry;
        }
    }
}

} // namespace
