#pragma once
// The column on the right of the game frame: from top to bottom the user card's strip, the table's
// user list, the function buttons, the props bar's place, the chat and its input line. The core
// drives it only through IRightView (the same table a game's own panel implements); the panel acts
// on the core through the panel's globals. It also keeps the seat avatars a game places on its own
// window, by seat position.

#include "frame/core/FuncButtonArea.h"
#include "frame/core/GameInfo.h"
#include "frame/core/RightViewCommon.h"
#include "frame/core/RightViewInterface.h"
#include "frame/panels/CoolButtonExtend.h"
#include "frame/panels/ToolTip.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Static.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"
#include "platform/skin/SkinComboBox.h"

class CAvatarImageImpl;

class CRightViewDlg : public CDialog, public IRightView, public CRightViewCommon {
public:
    static constexpr UINT kTemplateId = 105;
    static constexpr int kSeats = 6;
    static constexpr UINT kAdvertTimer = 69;
    static constexpr UINT kCardTimer = 68;
    static constexpr UINT kFirstAdvertTimer = 66;

    CRightViewDlg();
    ~CRightViewDlg() override;

    // Keeps the game's record.
    void SetGameInfo(const tagGameInfo* info);
    void AttachSeatAvatar(int position, HWND window, CAvatarImageImpl* avatar, int mode);
    // The chat input's phrases and history come with the chat; nothing to fill before it.
    void InitChatInput() {}
    void SetGameWindow(HWND window) { m_hGameWindow = window; }
    BOOL IsWindowAlive() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    void ShowSeatAvatar(int chair, BOOL show);
    HWND SeatWindow(int position) const;

    // The panel's children in its client area W x H (W the client width plus 2), as the layout
    // places them from the skin's values.
    struct Layout {
        RECT card, list, propsBar, functions, chat, target, input, send;
        RECT tools[4]; // emotion, phrase, speaker, more
    };
    static Layout ComputeLayout(int clientWidth, int clientHeight, int propsBarHeight, SIZE targetCombo);

    const char* LocalName() const { return m_szLocalName; }
    const char* AdUrl() const { return m_szAdUrl; }
    int PropsBarHeight() const { return m_nPropsBarHeight; }
    CFuncButtonArea& FunctionArea() { return m_FuncArea; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    friend struct RightViewTable;
    void LayOut();
    void LoadSkinImages();
    void OnRoomEntered();
    int FindRow(WORD userIndex) const;
    void AddRow(WORD userIndex);
    INT_PTR Command(int code, UINT_PTR argument, void* data);

    CRgnButton m_btMore;
    CStatic m_PropsBar;
    CRgnButton m_btSpeaker;
    CRgnButton m_btEmotion;
    CRgnButton m_btSend;
    CRgnButton m_btPhrase;
    CCoolButtonExtend m_btSave;
    CCoolButtonExtend m_btEffects;
    CCoolButtonExtend m_btClear;
    CCoolButtonExtend m_btColour;
    CSkinComboBox m_Input;
    CSkinComboBox m_Target;
    CListCtrl m_UserList;
    CStatic m_ChatHost;
    char m_szLocalName[64] = {};
    tagGameInfo m_GameInfo{};
    char m_szAdUrl[260] = {};
    GToolTip m_ToolTip;
    CFuncButtonArea m_FuncArea;
    CAvatarImageImpl* m_pSeatAvatars[kSeats] = {};
    HWND m_hSeatWindows[kSeats] = {};
    int m_nSeatModes[kSeats] = {1, 1, 1, 1, 1, 1};
    UINT m_nAdvertInterval = 30000;
    UINT m_nCardInterval = 30000;
    int m_nPropsBarHeight = 48;
    CLogoResourceHelper m_LogoResource;
    CImageEx m_PropsLeft;
    CImageEx m_PropsMiddle;
    CImageEx m_PropsRight;
    CImageEx m_Background;
    HWND m_hGameWindow = nullptr;
};
