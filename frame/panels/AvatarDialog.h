#pragma once
// The user card at the top of the panel: one user's avatar (or his forced-transformation picture),
// name, id, score, glory score, level, club and maxim over the skin's card background, with his
// membership and glory icons from the logo resources. A click on the avatar opens his page on the
// avatar show site; a right click asks the lobby for its own card of him.

#include "frame/base/RightViewCommon.h"
#include "frame/panels/AvatarCardInfo.h"
#include "frame/panels/UserAvatarDialog.h"
#include "frame/widgets/CoolButtonExtend.h"
#include "frame/widgets/ToolTip.h"
#include "frame/widgets/TransStatic.h"
#include "lobby/core/picture/MouseEventHook.h"
#include "lobby/core/picture/PictureEx.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Menu.h"
#include "platform/skin/ImageEx.h"

#include <string>

class CAvatarImageImpl;

class CAvatarDialog : public CDialog, public IMouseEventHook, public CRightViewCommon {
public:
    static constexpr UINT kTemplateId = 166;
    static constexpr UINT kRelationMenu = 198;
    static constexpr UINT kShowAvatarTimer = 100;
    static constexpr WORD kNobody = 0xFFFF;
    static constexpr int kSeats = 6;
    enum : UINT { kLiked = 32781, kDisliked = 32782 };

    CAvatarDialog();

    void SetUserInfo(const tagAvatarCardInfo* info);
    WORD GetUserIndex() const { return m_wUserIndex; }
    int GetRelation() const { return m_nRelation; }
    void SetSeatAvatars(CAvatarImageImpl** avatars, int count);
    // What the card shows, for its tests.
    std::string LabelText(int id) const;
    CPictureEx& Picture() { return m_Picture; }
    CUserAvatarDialog& ShowPage() { return m_ShowPage; }
    // The cells of the icon strip for a user: membership (-1 none) and glory (-1 none).
    static int MemberIconCell(int memberLevel, int memberGrade, int gloryCount);
    static int GloryIconCell(int gloryId, int gloryCount);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    int OnMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    frame::CTransStatic* Label(int id);
    void PaintBackground(HDC memory, const RECT& client);
    void DrawIcons(HDC memory);
    void ShowRelationMenu();
    void SetRelation(int relation);
    void ShowForcedPicture(int faceId, int sex);

    CCoolButtonExtend m_btRelation;
    CCoolButtonExtend m_btNetwork;
    CCoolButtonExtend m_btAnimation;
    CCoolButtonExtend m_btShowSite;
    frame::CTransStatic m_Labels[12];
    CPictureEx m_Picture;
    GToolTip m_ToolTip;
    CUserAvatarDialog m_ShowPage;
    CMenu m_Menu;
    WORD m_wUserIndex = kNobody;
    char m_szUserName[64] = {};
    int m_nScore = 0;
    char m_szLevel[64] = {};
    int m_nGloryScore = 0;
    char m_szAvatarPath[260] = {};
    DWORD m_dwUserID = 0;
    CAvatarImageImpl* m_pSeatAvatars[kSeats] = {};
    int m_nRelation = 0;
    CImageEx m_Left;
    CImageEx m_Middle;
    CImageEx m_Right;
    // The last painted background, which the labels draw over.
    HBITMAP m_hBackground = nullptr;
};
