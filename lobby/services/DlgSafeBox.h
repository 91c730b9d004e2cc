#pragma once
// The coin safe box (dialog 318): deposit, withdraw, the log and the hint question as four tabs.
// With a room's link the deposit and withdraw pages are its own forms (sub 59 out, 61 back), and it
// asks for the carried coins (64 / 65) and the protection state (62 / 63) when it opens; without a
// link, and for the log and the hint question always, the pages are the service's web pages.

#include "lobby/core/widgets/LogonTabCtrl.h"
#include "lobby/core/widgets/TransStatic.h"
#include "lobby/services/CoinRecords.h"
#include "lobby/services/DlgCoinService.h"

#include <memory>

class CDlgSafeBox : public CDlgCoinService {
public:
    static constexpr UINT kTemplateId = 318;
    enum Page { kDeposit = 0, kWithdraw = 1, kLog = 2, kGuard = 3 };
    enum ControlId {
        kTabs = 1238,
        kAmount = 1212,
        kAnswer = 1240,
        kNote = 1223,
        kQuestion = 1241,
        kResult = 1239,
        kContinue = 1222,
        kBlankPicture = 1253,
        kSaveInPicture = 1255,
        kTakeOutPicture = 1256,
    };

    // `link` may be null (web pages only); the int has no effect.
    CDlgSafeBox(ISocketLine* link, int unused);
    ~CDlgSafeBox() override;

    int GetStoredCoins() const { return m_nStored; }
    void SetCarriedCoins(const void* data, WORD size);
    void OnOperateResult(const void* data, WORD size);
    void OnSafeGuardInfo(const void* data, WORD size);
    // The page shown, as a tab change shows it (deposit and withdraw with emptied fields).
    void ShowPage(int page);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Posted by an account without protection: the notice runs after the room's network handler
    // has returned, never inside it.
    static constexpr UINT WM_SAFEBOX_UNGUARDED = WM_USER + 318;

protected:
    bool IsNativePage() const override { return m_bNative && m_nTab <= kWithdraw; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void HideForm(bool empty);
    void ShowForm(int page, bool empty);
    void ShowPageAgain(int page, bool empty);
    void RefreshCoins();
    void Refuse(LPCSTR text) { Notice(text); }
    // The notice of an account without protection, the apply page and the close.
    void TellUnguarded();

    CLogonTabCtrl m_tabPages;
    lobby::CTransStatic m_stResult;
    lobby::CTransStatic m_stQuestion;

    CImageEx m_imgBlank;
    CImageEx m_imgTakeOut;
    CImageEx m_imgSaveIn;
    int m_nStored = 0;
    std::string m_strUrlSaveIn;
    std::string m_strUrlTakeOut;
    std::string m_strUrlLog;
    std::string m_strUrlGuard;
    bool m_bUnguardedPosted = false;
    // Expires with the object: what runs after a modal box asks it whether the box's owner (a
    // room closed meanwhile frees its safe box) is still there.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};
