// The game's downloads. A downloaded program, library or module takes its place, and a program
// runs, only when the service's signature checks out before the swap (the download target checks
// it).

#include "frame/core/QuilletDownloads.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameCommandLine.h"
#include "frame/core/GameModuleLoader.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/downloads/DownloadDlg.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "lobby/core/trust/TrustCheck.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/FileOps.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr char kDownloadQuestion[] =
    "您没有安装此游戏或者游戏的版本太旧,不能在这个服务器上玩!\n要立刻下载吗?";
constexpr char kErrorCaption[] = "错误";
constexpr char kRunCaption[] = "提示";
// The longest download order the room sends.
constexpr int kDownloadRecordLimit = 264;

struct ResultTexts {
    int result;
    const char* caption;
    const char* reason;
};
constexpr ResultTexts kResultTexts[] = {
    {IDCANCEL, "连接出错", "连接出错!"},
    {CDownloadDlg::kResultFailed, "下载出错", "下载出错!"},
    {CDownloadDlg::kResultNotStarted, "未知错误", "未知错误!"},
};

// Tells the player why the download window ended without the file, with `advice` after the reason.
void ShowDownloadError(HWND owner, INT_PTR result, const char* advice) {
    for (const ResultTexts& texts : kResultTexts) {
        if (texts.result == result) {
            frame::ShowMessageBox(owner, std::string(texts.reason) + advice, texts.caption,
                                  frame::BoxKind::Error);
            return;
        }
    }
}

// A name a game or the server gives is a file of the program folder: no folder part, no way out.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

std::string ProgramFolderFile(std::string_view name) {
    return frame::StartValues().programFolder + "\\" + std::string(name);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Where a file the server or the game names goes when it is unsigned data: the game's own folder,
// where its module lives and reads its files, never beside the programs' files and settings of the
// program folder's root (only a file signed for its place there reaches the root). Empty when the
// game has no folder of its own to take it: none, one that is not a plain folder of the program
// folder, or the install's Trust folder.
std::string GameFolderFile(std::string_view name) {
    const std::string& folder = frame::StartValues().gameFolder;
    const std::string& root = frame::StartValues().programFolder;
    if (folder.size() <= root.size() + 1 || folder.compare(0, root.size(), root) != 0 ||
        folder[root.size()] != '\\' || !IsPlainFileName(folder.substr(root.size() + 1)) ||
        EqualsNoCase(folder.substr(root.size() + 1), kTrustFolder)) {
        return {};
    }
    return folder + "\\" + std::string(name);
}

// Nothing is run unasked: the player hears the file's name first, and a refusal fetches nothing.
bool PlayerAgreesToRun(HWND owner, const char* name) {
    return frame::ShowMessageBox(owner, std::string("是否下载并运行程序：[ ") + name + " ]", kRunCaption,
                                 frame::BoxKind::InformationYesNo) == frame::BoxAnswer::Yes;
}

} // namespace

BOOL CQuilletDownloads::DownloadFileModal(const char* url, const char* name, BOOL run) {
    if (url == nullptr || name == nullptr || !IsPlainFileName(name)) {
        return FALSE;
    }
    if (run && !PlayerAgreesToRun(m_Host.FrameWindow(), name)) {
        return FALSE;
    }
    const std::string target = ProgramFolderFile(name);
    const std::string data = GameFolderFile(name);
    if (data.empty()) {
        return FALSE;
    }
    CDownloadDlg dialog(url, target.c_str(), CWnd::FromHandle(m_Host.FrameWindow()));
    dialog.SetSignedOnly(run);
    dialog.SetDataTarget(data.c_str());
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        if (run && dialog.Verified()) {
            StartVerifiedProgram(dialog.LandedPath());
        }
        return TRUE;
    }
    ShowDownloadError(m_Host.FrameWindow(), result, "下载失败!");
    return FALSE;
}

BOOL CQuilletDownloads::DownloadFile(const char* url, const char* name, int mode, BOOL run) {
    if (url == nullptr || name == nullptr || !IsPlainFileName(name)) {
        return FALSE;
    }
    if (mode != 1) {
        if (m_SilentDownload.IsBusy() || (run && !PlayerAgreesToRun(m_Host.FrameWindow(), name))) {
            return FALSE;
        }
        const std::string target = ProgramFolderFile(name);
        const std::string data = GameFolderFile(name);
        return !data.empty() && m_SilentDownload.Start(url, target.c_str(), run, data.c_str());
    }
    const BOOL done = DownloadFileModal(url, name, run);
    if (const HWND window = m_Host.FrameWindow(); window != nullptr) {
        ::SendMessage(window, WM_CLOSE, 0, 0);
    }
    return done;
}

void CQuilletDownloads::StartModuleUpdate(const char* url, const char* shortName) {
    if (url == nullptr || shortName == nullptr || !IsPlainFileName(shortName) || m_SilentDownload.IsBusy()) {
        return;
    }
    // Into the file the loader opens at the next start; the target refuses it unless signed.
    m_SilentDownload.Start(url, frame::GameModuleFile(shortName).c_str(), FALSE);
}

void CQuilletDownloads::PromptModuleDownload() {
    const HWND window = m_Host.FrameWindow();
    if (window == nullptr || !IsWindow(window)) {
        return;
    }
    ShowWindow(window, SW_HIDE);
    const frame::BoxAnswer answer =
        frame::ShowMessageBox(nullptr, kDownloadQuestion, kErrorCaption, frame::BoxKind::ErrorYesNo);
    if (answer == frame::BoxAnswer::No) {
        // The program ends normally, through its loop, with the link closed first.
        m_Host.CloseLink();
        PostQuitMessage(0);
        return;
    }
    const std::string& name = m_Host.ModuleName();
    std::string module;
    UrlEncode(name.c_str(), module);
    if (IsPlainModuleName(name)) {
        const std::string url =
            frame::StartValues().downloadSite + "/mygames/download/GameClient/" + module + ".dll";
        // The module goes where the loader looks for it at the next start, in the game's folder.
        CDownloadDlg dialog(url.c_str(), frame::GameModuleFile(ModuleShortName(name)).c_str(), nullptr);
        const INT_PTR result = dialog.DoModal();
        ShowDownloadError(nullptr, result, "请到Vantorio网站重新下载本游戏!");
    }
    m_Host.CloseFrameWindow();
}

void CQuilletDownloads::OnDownloadFileRecord(const BYTE* data, int length) {
    // [mode][url length][name length][url][name][run]: every part must lie inside the record.
    if (length < 4 || length > kDownloadRecordLimit) {
        return;
    }
    const int urlLength = data[1];
    const int nameLength = data[2];
    if (3 + urlLength + nameLength + 1 > length) {
        return;
    }
    const std::string url(reinterpret_cast<const char*>(data + 3), static_cast<std::size_t>(urlLength));
    const std::string name(reinterpret_cast<const char*>(data + 3 + urlLength),
                           static_cast<std::size_t>(nameLength));
    const BOOL run = data[3 + urlLength + nameLength] != 0;
    DownloadFile(url.c_str(), name.c_str(), data[0], run);
}
