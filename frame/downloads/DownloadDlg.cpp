/*
 * Runs one download inside a modal dialog and turns its outcome into DoModal's result.
 * OnInitDialog checks the paths, lets m_Files choose the file to download into and starts the
 * component with the dialog as its listener. The component's callbacks only store byte counts and
 * error text or post a notice; OnNotice, on the window's thread, starts the clock, swaps the file
 * in or ends the dialog. OnTimer turns the stored counts into the labels and the bar. Endings
 * decided here pass through Finish, which lets only the first one count.
 */
#include "frame/downloads/DownloadDlg.h"

#include "frame/base/ComponentContextHolder.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ProgressTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"

namespace {

// Carries a Notice value in wParam from Post to OnNotice.
constexpr UINT WM_DOWNLOAD_NOTICE = WM_USER + 181;
constexpr int kProgressBar = 1038;
constexpr int kStopButton = 1039;
constexpr int kSourceLabel = 1040;
constexpr int kTargetLabel = 1041;
constexpr int kSpeedLabel = 1042;
constexpr int kRemainingLabel = 1043;

constexpr char kTargetConflict[] = "文件冲突";
constexpr char kStartRefused[] = "发起下载请求失败";

// The constructor calls this before the dialog can be opened by its id. The function's static
// makes the registration happen once, however many dialogs are constructed.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDownloadDlg::kTemplateId;
        t.caption = "自动下载";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 260;
        t.cy = 96;
        // SS_NOPREFIX shows an ampersand in an address or a path as it is, not as an underline.
        const DWORD label = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_CENTERIMAGE;
        t.controls = {
            {-1, "Static", "正在下载:", label, 7, 7, 42, 10},
            {kSourceLabel, "Static", "", label, 50, 7, 203, 10},
            {-1, "Static", "到:", label, 7, 20, 42, 10},
            {kTargetLabel, "Static", "", label, 50, 20, 203, 10},
            {-1, "Static", "剩余时间:", label, 7, 33, 42, 10},
            {kRemainingLabel, "Static", "", label, 50, 33, 203, 10},
            {-1, "Static", "速度:", label, 7, 46, 42, 10},
            {kSpeedLabel, "Static", "", label, 50, 46, 203, 10},
            {kProgressBar, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 7, 60, 246, 10},
            // Not the default button and never focused by the keyboard: Enter must not stop the
            // download.
            {kStopButton, "Button", "取消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 105, 76, 50, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// A byte count as "<whole MB>.<whole KB beyond them>".
std::string Megabytes(DWORD bytes) {
    // 1,572,864 bytes read "1.512": one MB and 512 KB beyond it.
    return platform::FormatString("%u.%u", bytes / 1048576u, (bytes % 1048576u) / 1024u);
}

} // namespace

// A null address or target becomes an empty string, which OnInitDialog answers with
// kResultNotStarted.
CDownloadDlg::CDownloadDlg(const char* url, const char* target, CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
    platform::CopyGbk(m_szUrl, url != nullptr ? url : "");
    platform::CopyGbk(m_szTarget, target != nullptr ? target : "");
}

void CDownloadDlg::SetDataTarget(const char* dataTarget) {
    platform::CopyGbk(m_szDataTarget, dataTarget != nullptr ? dataTarget : "");
}

CDownloadDlg::~CDownloadDlg() {
    // Ends a transfer still running; the component says nothing after its release.
    m_Fetchet.Release();
}

// Releases the component as soon as the window is gone, so no callback comes while the caller
// still reads the results from this object.
INT_PTR CDownloadDlg::DoModal() {
    const INT_PTR result = CDialog::DoModal();
    m_Fetchet.Release();
    return result;
}

// The average since the start, not the current rate: 3,145,728 bytes in 4 seconds are 786,432 a
// second, shown as 768 KB. With no second elapsed the speed is 0.
std::string CDownloadDlg::SpeedText(DWORD received, DWORD elapsed) {
    const DWORD speed = elapsed > 0 ? received / elapsed : 0;
    return speed < 1024 ? platform::FormatString("%u 字节/s", speed)
                        : platform::FormatString("%u KB/秒", speed / 1024);
}

// Scales the elapsed time up to the whole file: 25 of 100 bytes in 10 seconds make 40 for all, so
// 30 are left. The product needs 64 bits. The received count must not be 0, because it is the
// divisor; OnTimer sees to that.
std::string CDownloadDlg::RemainingText(DWORD received, DWORD total, DWORD elapsed) {
    const unsigned long long whole = static_cast<unsigned long long>(elapsed) * total / received;
    const unsigned long long left = whole > elapsed ? whole - elapsed : 0;
    const std::string sizes = platform::FormatString("(已下载 %s MB,共 %s MB)", Megabytes(received).c_str(),
                                                     Megabytes(total).c_str());
    // Exactly 60 is still shown as seconds; 61 becomes one minute and one second.
    if (left <= 60) {
        return platform::FormatString("%llu 秒", left) + sizes;
    }
    return platform::FormatString("%llu 分 %llu 秒", left / 60, left % 60) + sizes;
}

int CDownloadDlg::ProgressPosition(DWORD received, DWORD total) {
    // A percentage for the bar's range of 0 to 100. In 32 bits the multiplication would overflow
    // from about 43 million bytes on.
    return total > 0 ? static_cast<int>(static_cast<unsigned long long>(received) * 100 / total) : 0;
}

BOOL CDownloadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_Source.SubclassDlgItem(kSourceLabel, this);
    m_Target.SubclassDlgItem(kTargetLabel, this);
    m_Remaining.SubclassDlgItem(kRemainingLabel, this);
    m_Speed.SubclassDlgItem(kSpeedLabel, this);
    m_Progress.SubclassDlgItem(kProgressBar, this);
    if (m_szUrl[0] == '\0' || m_szTarget[0] == '\0') {
        Finish(kResultNotStarted);
        return TRUE;
    }
    m_Source.SetWindowText(m_szUrl);
    m_Target.SetWindowText(m_szTarget);
    m_Speed.SetWindowText("0KB/秒");
    m_Remaining.SetWindowText("");
    m_Progress.SetRange(0, 100);
    m_Progress.SetPos(0);
    if (!m_Fetchet.Create(g_ComponentContext.GetInterface(), nullptr) ||
        m_Fetchet.GetInterface() == nullptr) {
        Finish(kResultNotStarted);
        return TRUE;
    }
    IFetchet* fetchet = m_Fetchet.GetInterface();
    fetchet->Configure(1, 0);
    // Must come before Start, which needs the path chosen here. After a refusal m_Files is empty,
    // so the discard in Finish deletes nothing.
    if (!m_Files.Prepare(m_szTarget, m_bSignedOnly, m_szDataTarget[0] != '\0' ? m_szDataTarget : nullptr)) {
        SetErrorText(kTargetConflict);
        Finish(kResultNotStarted);
        return TRUE;
    }
    if (!fetchet->Start(m_szUrl, m_Files.DownloadPath(), this, 0)) {
        SetErrorText(kStartRefused);
        Finish(kResultNotStarted);
        return TRUE;
    }
    // The labels shorten long paths, so the tips show the stored text. The download goes on
    // without them if they cannot be created.
    if (m_ToolTip.Create(m_hWnd)) {
        m_ToolTip.AddTool(m_Source.m_hWnd, 1, m_szUrl);
        m_ToolTip.AddTool(m_Target.m_hWnd, 2, m_szTarget);
        m_ToolTip.Activate(TRUE);
    }
    // The window itself keeps the focus, so that Enter reaches no button.
    ::SetFocus(m_hWnd);
    // FALSE tells the dialog code that the focus is already set; TRUE would move it to a control.
    return FALSE;
}

BOOL CDownloadDlg::PreTranslateMessage(MSG* pMsg) {
    // The tip window sees the mouse over the labels only through the messages relayed here.
    m_ToolTip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

// Enter does nothing; Escape is the stop button.
void CDownloadDlg::OnOK() {}

void CDownloadDlg::OnCancel() {
    OnStopButton();
}

void CDownloadDlg::OnStopButton() {
    Finish(kResultCancelled);
}

void CDownloadDlg::Finish(int result) {
    // Notices may still be queued after the end, and a later one must not change the result.
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    KillTimer(kSecondTimer);
    // A finished download must not be discarded: one that went straight into its target has the
    // target itself as its download path.
    if (result != IDOK) {
        m_Files.DiscardUnfinished();
    }
    EndDialog(result);
}

void CDownloadDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSecondTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Time is counted in timer ticks of one second since the Started notice.
    ++m_dwElapsed;
    // Each count is read once, so that the labels and the bar of one tick agree even while the
    // component's thread goes on updating.
    const DWORD received = m_dwReceived;
    const DWORD total = m_dwTotal;
    m_Speed.SetWindowText(SpeedText(received, m_dwElapsed).c_str());
    // Before the first byte, and while the total is unknown, the last values stay.
    if (received > 0 && total > 0) {
        m_Remaining.SetWindowText(RemainingText(received, total, m_dwElapsed).c_str());
    }
    if (total > 0) {
        m_Progress.SetPos(ProgressPosition(received, total));
    }
}

LRESULT CDownloadDlg::OnNotice(WPARAM wParam, LPARAM) {
    switch (static_cast<Notice>(wParam)) {
    case Notice::ConnectFailed:
    case Notice::Aborted:
        Finish(IDCANCEL);
        break;
    case Notice::Started:
        // A Started notice handled after the end must not set the timer again.
        if (!m_bEnded) {
            m_dwElapsed = 0;
            SetTimer(kSecondTimer, 1000, nullptr);
        }
        break;
    case Notice::Failed:
        Finish(kResultFailed);
        break;
    case Notice::Completed:
        // Tested here as well as in Finish, because the swap comes first: after the user has
        // cancelled, a late completion must not replace the target.
        if (m_bEnded) {
            break;
        }
        // A swap that could not put the new file in place, or unsigned code thrown away, is a
        // failed download.
        {
            const BOOL swapped = m_Files.Swap();
            m_bVerified = swapped && m_Files.Verified();
            // The landed path stays empty unless the swap succeeded. It is asked for after the
            // swap, since the file may have gone to the data place.
            if (swapped) {
                platform::CopyGbk(m_szLanded, m_Files.TargetPath());
            }
            Finish(swapped ? IDOK : kResultFailed);
        }
        break;
    }
    return 0;
}

// Posting returns at once, so the component's thread never waits for the window's.
void CDownloadDlg::Post(Notice notice) {
    ::PostMessage(m_hWnd, WM_DOWNLOAD_NOTICE, static_cast<WPARAM>(notice), 0);
}

void CDownloadDlg::SetErrorText(const char* text) {
    // The component's thread may write the text while another reads it.
    std::lock_guard guard(m_ErrorLock);
    m_ErrorText = text != nullptr ? text : "";
}

BOOL CDownloadDlg::GetErrorText(char* buffer, int size) {
    std::lock_guard guard(m_ErrorLock);
    // On FALSE the caller's buffer is left untouched.
    if (m_ErrorText.empty() || buffer == nullptr || size <= 0) {
        return FALSE;
    }
    platform::CopyGbk(buffer, static_cast<std::size_t>(size), m_ErrorText);
    return TRUE;
}

void CDownloadDlg::OnConnectFailed(const char* text) {
    // Stored before the notice is posted, so the text is there when the dialog ends.
    SetErrorText(text);
    Post(Notice::ConnectFailed);
}

void CDownloadDlg::OnAborted() {
    Post(Notice::Aborted);
}

BOOL CDownloadDlg::OnFileSize(int* totalBytes) {
    // A size of 0 or less leaves the total at 0, which OnTimer takes as unknown.
    if (totalBytes != nullptr && *totalBytes > 0) {
        m_dwTotal = static_cast<DWORD>(*totalBytes);
    }
    return TRUE;
}

void CDownloadDlg::OnStarted() {
    Post(Notice::Started);
}

void CDownloadDlg::OnDownloadFailed(const char* text) {
    SetErrorText(text);
    Post(Notice::Failed);
}

void CDownloadDlg::OnProgress(int bytesReceived) {
    // A negative count becomes 0; cast to unsigned it would be a huge one. Nothing is posted, as
    // the next tick reads the value.
    m_dwReceived = bytesReceived > 0 ? static_cast<DWORD>(bytesReceived) : 0;
}

void CDownloadDlg::OnCompleted() {
    // The swap is left to OnNotice, so the files are moved on the window's thread, in order with a
    // click on the stop button.
    Post(Notice::Completed);
}

BEGIN_MESSAGE_MAP(CDownloadDlg, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(kStopButton, &CDownloadDlg::OnStopButton)
ON_MESSAGE(WM_DOWNLOAD_NOTICE, &CDownloadDlg::OnNotice)
END_MESSAGE_MAP()
