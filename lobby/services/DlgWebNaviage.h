#pragma once
// The lobby web page's own button bar (dialog 378): back, forward, stop and reload act on the lobby
// view's web page, and two buttons open the service's forum and club pages in it ([Browser_Btn] of
// "NavigationV2.ini"). Each command first makes the lobby page current; the control bar carries
// them out (INavigationHost). The bar's background is a left end, a tiled middle and a right end.

#include "lobby/core/navigation/NavigationHost.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

#include <array>
#include <string>
#include <vector>

constexpr UINT IDD_WEB_NAVIAGE = 378;
constexpr UINT IDC_WEB_NAV_BACK = 1172;
constexpr UINT IDC_WEB_NAV_FORWARD = 1177;
constexpr UINT IDC_WEB_NAV_STOP = 1084;
constexpr UINT IDC_WEB_NAV_RELOAD = 1175;
constexpr UINT IDC_WEB_NAV_FORUM = 1368;
constexpr UINT IDC_WEB_NAV_CLUB = 1369;

class CDlgWebNaviage : public CDialog {
public:
    static constexpr int kButtons = 6;
    // The buttons in the bar's order: back, forward, stop, reload, forum, club.
    static const std::array<UINT, kButtons> kButtonIds;

    explicit CDlgWebNaviage(CWnd* parent);
    ~CDlgWebNaviage() override;

    // The window as a child of the lobby view, shown.
    BOOL CreateBar(CWnd* parent);
    // Who carries the commands out (the control bar); not owned.
    void SetHost(INavigationHost* host) { m_pHost = host; }

    // Where the buttons go for their sizes (in the bar's order): one row at top 5, the first at
    // left 10, each next one 16 pixels after the one before.
    static std::array<POINT, kButtons> ButtonPlaces(const std::array<SIZE, kButtons>& sizes);
    // Where the middle picture is drawn: from the left end's right edge for as long as a copy starts
    // before the right end's place.
    static std::vector<int> MiddleTiles(int clientWidth, int leftWidth, int middleWidth, int rightWidth);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    // [Browser_Btn] `key` of "NavigationV2.ini" in the user data folder.
    static std::string BrowserButtonUrl(LPCSTR key);

    std::array<CCoolButtonEx, kButtons> m_Buttons;
    CToolTipCtrl m_ToolTip;
    CImageEx m_ImageLeft;
    CImageEx m_ImageRight;
    CImageEx m_ImageMid;
    INavigationHost* m_pHost = nullptr;
};
