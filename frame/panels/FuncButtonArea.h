#pragma once
// The strip of function buttons under the right-hand panel: settings, exit and call the
// administrator show; the others (help, lobby, video, member, invite, look-on, snapshot, the sound
// and user in/out pairs, props, gold and forum pages) wait hidden for games that show them. The
// buttons act through the panel's sink and the core, reached by the panel's globals; with no sink
// set they do nothing.

#include "frame/base/RightViewCommon.h"
#include "frame/widgets/CoolButtonExtend.h"
#include "frame/widgets/ToolTip.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/RgnButton.h"

class CFuncButtonArea : public CDialog, public CRightViewCommon {
public:
    static constexpr UINT kTemplateId = 197;
    static constexpr int kInvitationLimit = 3;

    explicit CFuncButtonArea(CWnd* parent);

    // Does nothing: the panel passes Initialize's reserved value.
    void SetOption(int) {}
    // The room was entered: the switches follow the core's settings and invitations start again.
    void RefreshButtons();
    // Shows one of each switch pair (sound, user in/out) as the sink says.
    void ShowSwitches();
    int InvitationCount() const { return m_nInvitations; }

    // The left edge of the three shown buttons in an area `width` wide: the gap between them is a
    // quarter of what they leave, at least 5.
    static int ButtonGap(int width, int buttonWidth);
    // Where the sound switch (left of the row) and the user in/out switch (right of it) go in an
    // area `width` wide whose row leaves `gap` at each end.
    struct SwitchPlaces {
        RECT sound;
        RECT userInOut;
    };
    static SwitchPlaces PlaceSwitches(int width, int gap, SIZE size);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    SIZE SwitchSize() const;
    void Invite();
    void OpenPage(const char* path);

    CRgnButton m_btSettings;
    CRgnButton m_btExit;
    CRgnButton m_btCallAdmin;
    CCoolButtonExtend m_btCool[17];
    GToolTip m_ToolTip;
    int m_nUserInOut = 1;
    int m_nInvitations = 0;
};
