/*
 * Start prepares the files, creates a fetcher and passes this object to it as the receiver of its
 * notices. The callbacks that end a transfer only post kFailed or kCompleted; NotifyProc finds the
 * owner of the window and OnNotice then swaps or discards the files. Both outcomes end in
 * BackToIdle, which clears the state, releases the fetcher and calls the hook.
 */
#include "frame/downloads/SilentlyDownload.h"

#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FrameStart.h"
#include "lobby/core/trust/TrustCheck.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/NotifyWindow.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowProc.h"

namespace {

constexpr char kNotifyClass[] = "QuilletSilentlyDownload";
constexpr UINT WM_SILENT_DOWNLOAD = WM_USER + 182;

} // namespace

CSilentlyDownload::~CSilentlyDownload() {
    // The fetcher ends before the window, since its callbacks post to m_hNotifyWnd.
    m_Fetchet.Release();
    if (m_hNotifyWnd != nullptr) {
        DestroyWindow(m_hNotifyWnd);
    }
}

bool CSilentlyDownload::CreateNotifyWindow() {
    // The window is made at the first start and kept for later ones; `this` is what NotifyProc
    // gets back as the owner.
    if (m_hNotifyWnd == nullptr) {
        m_hNotifyWnd = platform::user::CreateNotifyWindow(kNotifyClass, NotifyProc, this);
    }
    return m_hNotifyWnd != nullptr;
}

LRESULT CALLBACK CSilentlyDownload::NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SILENT_DOWNLOAD) {
        auto* self = platform::user::NotifyWindowOwner<CSilentlyDownload>(hwnd);
        if (self != nullptr) {
            self->OnNotice(wParam);
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL CSilentlyDownload::Start(const char* url, const char* target, BOOL run, const char* dataTarget) {
    // m_bBusy is tested before m_Fetchet.Create runs, because Create releases the object it
    // already holds, which would end the running download.
    if (url == nullptr || target == nullptr || m_bBusy || !CreateNotifyWindow()) {
        return FALSE;
    }
    if (!m_Fetchet.Create(g_ComponentContext.GetInterface(), frame::StartValues().programFolder.c_str()) ||
        m_Fetchet.GetInterface() == nullptr || !m_Files.Prepare(target, run, dataTarget)) {
        // A start that did not happen keeps no fetcher: only a running download holds one.
        m_Files.Clear();
        m_Fetchet.Release();
        return FALSE;
    }
    IFetchet* fetchet = m_Fetchet.GetInterface();
    fetchet->Configure(1, 0);
    const BOOL accepted = fetchet->Start(url, m_Files.DownloadPath(), this, 0);
    if (accepted) {
        m_bBusy = TRUE;
        m_bRun = run;
    } else {
        m_Files.DiscardUnfinished();
        m_Files.Clear();
        m_Fetchet.Release();
    }
    return accepted;
}

BOOL CSilentlyDownload::GetErrorText(char*, int) {
    return FALSE;
}

void CSilentlyDownload::OnNotice(WPARAM notice) {
    // A notice handled while idle is dropped, such as a second failure report after the first one
    // has already cleaned up.
    if (!m_bBusy) {
        return;
    }
    if (notice != kCompleted) {
        m_Files.DiscardUnfinished();
        BackToIdle(FALSE);
        return;
    }
    // A file to run, like any code, was taken only with the service's signature.
    const BOOL swapped = m_Files.Swap();
    if (swapped && m_bRun && m_Files.Verified()) {
        StartVerifiedProgram(m_Files.TargetPath());
    }
    BackToIdle(swapped);
}

void CSilentlyDownload::BackToIdle(BOOL swapped) {
    // Taken before m_Files.Clear, because the hook needs the path afterwards.
    const std::string target = m_Files.TargetPath();
    m_bBusy = FALSE;
    m_bRun = FALSE;
    m_nTotal = 0;
    m_Files.Clear();
    // The object ends here, so the next start makes its own.
    m_Fetchet.Release();
    // The hook runs last, with the busy flag down and the fetcher gone, so a Start from inside it
    // is not refused as busy.
    if (m_DoneHook) {
        m_DoneHook(target, swapped);
    }
}

void CSilentlyDownload::OnConnectFailed(const char*) {
    ::PostMessage(m_hNotifyWnd, WM_SILENT_DOWNLOAD, kFailed, 0);
}

void CSilentlyDownload::OnAborted() {
    ::PostMessage(m_hNotifyWnd, WM_SILENT_DOWNLOAD, kFailed, 0);
}

BOOL CSilentlyDownload::OnFileSize(int* totalBytes) {
    if (totalBytes != nullptr) {
        // Written from the component's callback and reset by BackToIdle on the window's thread,
        // hence the atomic.
        m_nTotal = *totalBytes;
    }
    return TRUE;
}

void CSilentlyDownload::OnDownloadFailed(const char*) {
    ::PostMessage(m_hNotifyWnd, WM_SILENT_DOWNLOAD, kFailed, 0);
}

void CSilentlyDownload::OnCompleted() {
    ::PostMessage(m_hNotifyWnd, WM_SILENT_DOWNLOAD, kCompleted, 0);
}
