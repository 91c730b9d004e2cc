#pragma once
// The frame core's background downloader: one download at a time without a window of its own to
// show, swapped in on completion and, when asked and trusted, started as a program. The
// component's notices come on its thread and are posted to a hidden window of the user-interface
// thread, which swaps, starts and goes back to idle.

#include "components/Fetchet/Fetchet.h"
#include "frame/downloads/DownloadTarget.h"
#include "frame/downloads/FetchetHelper.h"
#include "platform/base/Types.h"

#include <atomic>
#include <functional>
#include <string>

class CSilentlyDownload : public IDownloadNotify {
public:
    CSilentlyDownload() = default;
    virtual ~CSilentlyDownload();
    CSilentlyDownload(const CSilentlyDownload&) = delete;
    CSilentlyDownload& operator=(const CSilentlyDownload&) = delete;

    // FALSE for a missing address or target, while a download runs, without the component, for a
    // target that cannot be prepared, or when the component refuses. `dataTarget`: where the file
    // goes when it is unsigned data (CDownloadTarget). `run`: the caller asked the player first.
    BOOL Start(const char* url, const char* target, BOOL run, const char* dataTarget = nullptr);
    BOOL IsBusy() const { return m_bBusy; }
    // Whether a fetcher is held: only while a download runs.
    BOOL HoldsFetcher() const { return m_Fetchet.GetInterface() != nullptr; }
    // Always FALSE: a failure's text is not kept.
    BOOL GetErrorText(char* buffer, int size);
    // Told when a download went back to idle: where the file landed (else its target), and whether
    // the new file is in place.
    using DoneHook = std::function<void(const std::string& target, BOOL swapped)>;
    void SetDoneHook(DoneHook hook) { m_DoneHook = std::move(hook); }

    void OnBegin() override {}
    void OnConnectFailed(const char* text) override;
    void OnAborted() override;
    BOOL OnFileSize(int* totalBytes) override;
    void OnStarted() override {}
    void OnDownloadFailed(const char* text) override;
    void OnProgress(int) override {}
    void OnCompleted() override;

private:
    enum Notice : WPARAM { kFailed = 1, kCompleted = 2 };
    static LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateNotifyWindow();
    void OnNotice(WPARAM notice);
    void BackToIdle(BOOL swapped);

    std::atomic<int> m_nTotal{0};
    BOOL m_bBusy = FALSE;
    CDownloadTarget m_Files;
    CIFetchetHelper m_Fetchet;
    BOOL m_bRun = FALSE;
    HWND m_hNotifyWnd = nullptr;
    DoneHook m_DoneHook;
};
