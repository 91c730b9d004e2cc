// The game's downloads: a file into the program folder in the download window or in the
// background, the module's background update and the question when the module is missing or too
// old. A downloaded program or module is used only when the service's signature checks out.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "frame/downloads/DownloadDlg.h"
#include "frame/trust/TrustCheck.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "platform/mfc/Wnd.h"
#include "platform/sys/FileOps.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowState.h"

#include <string>
#include <string_view>

namespace {

constexpr char kDownloadQuestion[] = "您没有安装此游戏或者游戏的版本太旧,不能在这个服务器上玩!\n要立刻下载吗?";
constexpr char kErrorCaption[] = "错误";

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
            frame::ShowMessageBox(owner, std::string(texts.reason) + advice, texts.caption, frame::BoxKind::Error);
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

// The new file is in place but not signed by the service: it goes, and the old one comes back.
bool KeepOnlyTrusted(const std::string& target) {
    if (frame::IsTrustedDownload(target.c_str(), frame::StartValues().trustKey.c_str())) {
        return true;
    }
    DeleteFile(target.c_str());
    MoveFile((target + ".bak").c_str(), target.c_str());
    return false;
}

} // namespace

BOOL CQuillet::DownloadFileModal(const char* url, const char* name) {
    if (url == nullptr || name == nullptr || !IsPlainFileName(name)) {
        return FALSE;
    }
    CDownloadDlg dialog(url, ProgramFolderFile(name).c_str(), CWnd::FromHandle(m_FrameWindow));
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        return TRUE;
    }
    ShowDownloadError(m_FrameWindow, result, "下载失败!");
    return FALSE;
}

BOOL CQuillet::DownloadFile(const char* url, const char* name, int mode, BOOL run) {
    if (url == nullptr || name == nullptr || !IsPlainFileName(name)) {
        return FALSE;
    }
    const std::string target = ProgramFolderFile(name);
    if (mode != 1) {
        return !m_SilentDownload.IsBusy() && m_SilentDownload.Start(url, target.c_str(), run);
    }
    const BOOL done = DownloadFileModal(url, name);
    if (done && run) {
        frame::StartTrustedDownload(target.c_str(), frame::StartValues().trustKey.c_str());
    }
    if (m_FrameWindow != nullptr) {
        ::SendMessage(m_FrameWindow, WM_CLOSE, 0, 0);
    }
    return done;
}

void CQuillet::StartModuleUpdate(const char* url, const char* fileName) {
    if (fileName == nullptr || !IsPlainFileName(fileName) || m_SilentDownload.IsBusy()) {
        return;
    }
    const std::string target = ProgramFolderFile(fileName);
    if (m_SilentDownload.Start(url, target.c_str(), FALSE)) {
        m_ModuleUpdateTarget = target;
    }
}

void CQuillet::OnBackgroundDownloadDone(const std::string& target, BOOL swapped) {
    if (target != m_ModuleUpdateTarget) {
        return;
    }
    m_ModuleUpdateTarget.clear();
    if (swapped) {
        KeepOnlyTrusted(target);
    }
}

void CQuillet::PromptModuleDownload() {
    if (m_FrameWindow == nullptr || !IsWindow(m_FrameWindow)) {
        return;
    }
    ShowWindow(m_FrameWindow, SW_HIDE);
    const frame::BoxAnswer answer =
        frame::ShowMessageBox(nullptr, kDownloadQuestion, kErrorCaption, frame::BoxKind::ErrorYesNo);
    if (answer == frame::BoxAnswer::No) {
        // The program ends normally, through its loop, with the link closed first.
        CloseLink();
        PostQuitMessage(0);
        return;
    }
    std::string module;
    UrlEncode(m_ModuleName.c_str(), module);
    const std::string name = m_ModuleName + ".dll";
    if (IsPlainFileName(name)) {
        const std::string url = frame::StartValues().downloadSite + "/mygames/download/GameClient/" + module + ".dll";
        CDownloadDlg dialog(url.c_str(), ProgramFolderFile(name).c_str(), nullptr);
        INT_PTR result = dialog.DoModal();
        if (result == IDOK && !KeepOnlyTrusted(ProgramFolderFile(name))) {
            result = CDownloadDlg::kResultFailed;
        }
        ShowDownloadError(nullptr, result, "请到Vantorio网站重新下载本游戏!");
    }
    CloseFrameWindow();
}
