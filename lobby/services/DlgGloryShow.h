#pragma once
// The glory pop-up (dialog 359): a small round-cornered window explaining a user's glory title, its
// kind, the points still needed for the next level with a progress bar, its description and a
// link to its web page. The lobby has one; the room's user lists show it while the mouse rests on
// a user with a glory, and it hides itself when the mouse leaves it. A click on its link closes
// it, and the next hover makes the window again.
//
// Texts come from the section "Glory-<id>" of the service options file in the user data folder.

#include "lobby/core/widgets/SkinHyperLink.h"
#include "lobby/core/widgets/Temp.h"
#include "lobby/services/GloryPopup.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/ImageEx.h"

constexpr UINT IDD_GLORY_SHOW = 359;
constexpr int IDC_GLORY_LINK = 1330;

class CDlgGloryShow : public CDialog, public ITemp, public IGloryPopup {
public:
    explicit CDlgGloryShow(CWnd* parent = nullptr);
    ~CDlgGloryShow() override;

    // The lobby's one pop-up.
    static CDlgGloryShow& Instance();

    BOOL SetGlory(const tagGloryShowInfo& glory);
    void HideIfMouseOut() override;
    // Fills the pop-up, makes its window on first use and shows it, not activated, with its right
    // edge at `right` and its top at `top` (screen), kept on the screen.
    void ShowGlory(const tagGloryShowInfo& glory, int right, int top) override;
    BOOL IsVisible() override;
    void OnLinkClick(CSkinHyperLink* link) override;

    LPCSTR GetTitle() const { return m_szTitle; }
    LPCSTR GetLinkUrl() const { return m_szLinkUrl; }
    LPCSTR GetProgressText() const { return m_szProgress; }
    LPCSTR GetTypeName() const { return m_szTypeName; }
    LPCSTR GetDescription() const { return m_szDescription; }
    // How many of the progress image's columns the bar shows: all of them without a level or a step,
    // else the part of the step already made; at most the image's width, 0 or less shows no bar.
    static int ProgressWidth(int imageWidth, const tagGloryShowInfo& glory);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnClose() override;

    DECLARE_MESSAGE_MAP()

private:
    void DrawTexts(HDC dc);
    void DrawProgress(CDC& dc);

    char m_szTitle[64]{};
    char m_szLinkUrl[256]{};
    char m_szProgress[64]{};
    char m_szTypeName[32]{};
    char m_szDescription[128]{};
    CSkinHyperLink m_Link{this};
    tagGloryShowInfo m_Glory{};
    CImageEx m_imgProgress;
    CImageEx m_imgProgressBack;
    CImageEx m_imgBack;
};
