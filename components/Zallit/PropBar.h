#pragma once
// The props client's bar: a child window drawn in the window the program gives, one cell per prop
// of the player's list (name and count) and, when a shop page is set, a "商城" cell. A click on a
// prop chooses it and starts picking its target: while the cursor moves the program hears where it
// is; the next click names the target, and the prop is used on him (bought for him when none is
// left). A right click on a prop buys one; Escape or a right click while picking ends the picking.

#include "components/Zallit/PropertyOperate.h"
#include "components/Zallit/PropertySink.h"

#include <string>
#include <vector>

class CPropBar {
public:
    static constexpr int kCellWidth = 64;

    CPropBar() = default;
    ~CPropBar();
    CPropBar(const CPropBar&) = delete;
    CPropBar& operator=(const CPropBar&) = delete;

    // Creates (or moves) the bar into `host`; null destroys it.
    void Attach(HWND host);
    void Place(const RECT& rect);
    void SetSink(IPropertySink* sink) { m_pSink = sink; }
    void SetProps(const std::vector<tagPropertyItem>& props);
    void SetShopUrl(const std::string& url) { m_strShopUrl = url; }
    void SetVisible(bool visible);

    HWND GetWindow() const { return m_hWnd; }
    bool IsPicking() const { return m_nPicking >= 0; }
    // Ends the picking and tells the program.
    void EndPicking();
    // The cell at a client x: a prop index, the shop cell (the props' count) or -1.
    int CellAt(int x) const;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();
    void OnClick(int x);
    void OnPickMove();
    void OnPickClick();
    HWND WindowUnderCursor() const;

    HWND m_hWnd = nullptr;
    IPropertySink* m_pSink = nullptr;
    std::vector<tagPropertyItem> m_Props;
    std::string m_strShopUrl;
    int m_nPicking = -1;    // the prop whose target is being picked
    std::string m_strHover; // the user under the cursor while picking
};
