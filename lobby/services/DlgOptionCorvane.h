#pragma once
// The lobby page (dialog 214): the log-on preferences of the lobby options, the game kind to enter
// at once, the friend window at start-up, and the boss key, which the page keeps itself in
// [HotKey] of the user options INI (the lobby registers it at its next start).

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/services/DlgOptionBase.h"
#include "platform/mfc/HotKeyCtrl.h"

class CDlgOptionCorvane : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 214;
    static constexpr int kNoKind = 0xFFFF;
    enum ControlId {
        kRememberPassword = 1008,
        kExpandedList = 1112,
        kStartFriends = 1195,
        kAutoGameKind = 1111,
        kBossKey = 1178,
    };

    CDlgOptionCorvane();

    // The five log-on integers of the record.
    int SetLobbyOption(const CLobbyOptions& options);
    BOOL GetLobbyOption(CLobbyOptions& options) const;

    // The registration flags of [HotKey] KeyModifiers (1 Alt, 2 Control, 4 Shift) and the hot-key
    // control's own flags, both ways; the extended-key flag is dropped.
    static WORD ToHotKeyFlags(int registration);
    static int ToRegistration(WORD hotKeyFlags);

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "大厅设置"; }
    std::string GetSubTitle() const override { return "大厅选项设置"; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    BOOL m_bRememberPassword = FALSE;
    BOOL m_bExpandedList = TRUE;
    int m_nReserved = 0;
    BOOL m_bStartREVazoV1 = FALSE;
    int m_nAutoGameKind = kNoKind;
    CHotKeyCtrl m_BossKey;
};
