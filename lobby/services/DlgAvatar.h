#pragma once
// The avatar pane (dialog 179): a child window showing one user's avatar picture centred over the
// skin's background; a click on the picture opens the avatar show site in the lobby's web page.
// The user card's game page and the player search result embed it.

#include "lobby/core/picture/MouseEventHook.h"
#include "lobby/core/picture/PictureEx.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/ImageEx.h"

constexpr UINT IDD_AVATAR = 179;
constexpr int IDC_AVATAR_PICTURE = 1067;

class CDlgAvatar : public CDialog, public IMouseEventHook {
public:
    CDlgAvatar();
    ~CDlgAvatar() override;

    // Loads the user's avatar (an address of at most 259 characters) into the picture; nothing
    // happens without a window. TRUE.
    BOOL ShowAvatar(DWORD userID, LPCSTR avatarUrl, BYTE sex, int extra);
    int OnMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPictureEx& Picture() { return m_Picture; }
    // Where a picture of that size goes in a client area of that size: centred, never above y = 2.
    static POINT CentredAt(SIZE client, SIZE picture);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;

    DECLARE_MESSAGE_MAP()

private:
    void CentrePicture();

    CPictureEx m_Picture;
    CImageEx m_imgBack;
};
