#pragma once
// A static text painted as a link: normal, hover (red) or visited colour, underlined, with its
// address as the tool tip of the whole label. A click tells the owner, then opens the address in
// the lobby view's web page through the navigation host the control bar registered.

#include "lobby/core/widgets/Temp.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/ToolTipCtrl.h"

#include <string>

class INavigationHost;

constexpr COLORREF LINK_NORMAL_COLOUR = RGB(28, 81, 131);
constexpr COLORREF LINK_HOVER_COLOUR = RGB(220, 0, 0);
constexpr COLORREF LINK_VISITED_COLOUR = RGB(0, 0, 100);
constexpr UINT_PTR LINK_TOOL_ID = 100;

class CSkinHyperLink : public CStatic {
    DECLARE_DYNAMIC(CSkinHyperLink)

public:
    explicit CSkinHyperLink(ITemp* owner = nullptr) : m_pOwner(owner) {}
    ~CSkinHyperLink() override = default;

    // Where every link opens its address: the control bar, for the lobby view's web page.
    static void SetPlaceWebHost(INavigationHost* host);

    void SetUrl(LPCSTR url);
    LPCSTR GetUrl() const { return m_strUrl.c_str(); }
    void SetBkColor(COLORREF colour) { m_crBack = colour; }
    void SetAutoSize(BOOL autoSize) { m_bAutoSize = autoSize ? 1 : 0; }
    void SetUnderline(BOOL underline) { m_bUnderline = underline ? 1 : 0; }
    BOOL IsHover() const { return m_bHover != 0; }
    // The colour the text is painted in now.
    COLORREF GetTextColour() const;
    const CToolTipCtrl& GetToolTip() const { return m_ToolTip; }

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    DECLARE_MESSAGE_MAP()

private:
    void BecomeLink();
    void FitToText();
    void RefreshToolTip();
    void OnClicked();
    std::string WindowText() const;

    BYTE m_bHover = 0;
    BYTE m_bVisited = 0;
    BYTE m_bUnderline = 1;
    BYTE m_bAutoSize = 0;
    ITemp* m_pOwner;
    std::string m_strUrl;
    COLORREF m_crBack = RGB(255, 255, 255);
    CToolTipCtrl m_ToolTip;
};
