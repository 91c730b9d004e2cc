#pragma once
// The modal download window (dialog 181, "自动下载"): the source and the target, the speed, the
// time left and a progress bar, updated once a second; it ends with the download's result. The
// component's notices arrive on its own thread and are posted to the window, whose thread swaps
// the files and ends the dialog.

#include "components/Fetchet/Fetchet.h"
#include "frame/downloads/DownloadTarget.h"
#include "frame/downloads/FetchetHelper.h"
#include "frame/widgets/ToolTip.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ProgressCtrl.h"
#include "platform/mfc/Static.h"
#include "platform/skin/StaticFilespec.h"

#include <atomic>
#include <mutex>
#include <string>

class CDownloadDlg : public CDialog, public IDownloadNotify {
public:
    static constexpr UINT kTemplateId = 181;
    // What DoModal gives besides IDOK (swapped in) and IDCANCEL (no connection, or aborted).
    static constexpr int kResultCancelled = 0;
    static constexpr int kResultFailed = 3;
    static constexpr int kResultNotStarted = 4;
    static constexpr UINT_PTR kSecondTimer = 1;

    CDownloadDlg(const char* url, const char* target, CWnd* parent);
    ~CDownloadDlg() override;

    INT_PTR DoModal() override;
    // Before DoModal: the file is to be run, so only a signed one takes its place. After it:
    // whether the file in place is the service's, checked before it took its place.
    void SetSignedOnly(BOOL signedOnly) { m_bSignedOnly = signedOnly; }
    // Before DoModal: where the file goes when it is unsigned data (CDownloadTarget); the target
    // then takes only a file signed for it. After it: where the file landed.
    void SetDataTarget(const char* dataTarget);
    const char* LandedPath() const { return m_szLanded; }
    BOOL Verified() const { return m_bVerified; }
    BOOL GetErrorText(char* buffer, int size);
    const CStaticFilespec& SourceLabel() const { return m_Source; }
    const CStaticFilespec& TargetLabel() const { return m_Target; }

    // The labels' texts for the bytes received in the seconds elapsed of a total (0 unknown).
    static std::string SpeedText(DWORD received, DWORD elapsed);
    static std::string RemainingText(DWORD received, DWORD total, DWORD elapsed);
    static int ProgressPosition(DWORD received, DWORD total);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnStopButton();
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam);

    void OnBegin() override {}
    void OnConnectFailed(const char* text) override;
    void OnAborted() override;
    BOOL OnFileSize(int* totalBytes) override;
    void OnStarted() override;
    void OnDownloadFailed(const char* text) override;
    void OnProgress(int bytesReceived) override;
    void OnCompleted() override;

    DECLARE_MESSAGE_MAP()

private:
    enum class Notice : WPARAM { ConnectFailed = 1, Aborted, Started, Failed, Completed };
    void Post(Notice notice);
    void SetErrorText(const char* text);
    void Finish(int result);

    // Path labels: the source shortened at its end, the target in its middle.
    CStaticFilespec m_Source;
    CStaticFilespec m_Target{TRUE};
    CStatic m_Remaining;
    CStatic m_Speed;
    CProgressCtrl m_Progress;
    CIFetchetHelper m_Fetchet;
    char m_szUrl[MAX_PATH] = {};
    char m_szTarget[MAX_PATH] = {};
    std::atomic<DWORD> m_dwTotal{0};
    std::atomic<DWORD> m_dwReceived{0};
    DWORD m_dwElapsed = 0;
    std::mutex m_ErrorLock;
    std::string m_ErrorText;
    CDownloadTarget m_Files;
    GToolTip m_ToolTip;
    bool m_bEnded = false;
    BOOL m_bSignedOnly = FALSE;
    BOOL m_bVerified = FALSE;
    char m_szDataTarget[MAX_PATH] = {};
    char m_szLanded[MAX_PATH] = {};
};
