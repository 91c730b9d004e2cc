#pragma once
// The coin transfer (dialog 317): the transfer page and the transfer log as two tabs. With a room's
// link the transfer page is its own form (sub 58 out, 60 back) and it asks for the carried coins
// (64 / 65) when it opens; without a link, and for the log always, the pages are web pages.

#include "lobby/core/widgets/LogonTabCtrl.h"
#include "lobby/core/widgets/TransStatic.h"
#include "lobby/services/CoinRecords.h"
#include "lobby/services/DlgCoinService.h"

#include <memory>
#include <string>

class CDlgTransfer : public CDlgCoinService {
public:
    static constexpr UINT kTemplateId = 317;
    enum Page { kTransfer = 0, kLog = 1 };
    enum ControlId {
        kTabs = 1221,
        kName = 1211,
        kGameID = 1210,
        kAmount = 1212,
        kNote = 1223,
        kResult = 1234,
        kScale = 1251,
        kContinue = 1222,
        kTransferPicture = 1252,
        kBlankPicture = 1253,
    };

    // `link` may be null (web pages only); the int has no effect.
    CDlgTransfer(ISocketLine* link, int unused);
    ~CDlgTransfer() override;

    void SetCarriedCoins(const void* data, WORD size);
    void OnTransferResult(const void* data, WORD size);
    // The receiver typed in for the player (the room's user menu).
    void SetTarget(int gameID, LPCSTR name);
    void ShowPage(int page);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    bool IsNativePage() const override { return m_bNative && m_nTab == kTransfer; }

private:
    void HideForm(bool empty);
    void ShowTransferPage(bool empty);
    void ShowLogPage();
    void ShowResult(LPCSTR text);

    CLogonTabCtrl m_tabPages;
    lobby::CTransStatic m_stResult;

    CImageEx m_imgTransfer;
    CImageEx m_imgBlank;
    std::string m_strUrlTransfer;
    std::string m_strUrlLog;
    // Expires with the dialog: a question box it opened learns whether it is still there.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
