#pragma once
// The props client's own small window, "我的道具": one row per prop of the player's list (name,
// count held, price) with a "使用" cell, which uses the prop on the chosen user through the
// program's sink (the service takes one of the player's or sells one when none is left), and a
// "购买" cell, which buys one for the player. The chosen user is the client's target; "选择" picks
// another from the program's windows (the next click names him), and "使用" with nobody chosen
// picks him first and then uses the prop on him; "关闭" closes the window.

#include "components/Zallit/PropertyOperate.h"
#include "components/Zallit/PropertySink.h"

#include <string>
#include <vector>

class CPropShop {
public:
    static constexpr int kWidth = 300;
    static constexpr int kTitleHeight = 24;
    static constexpr int kRowHeight = 24;
    static constexpr int kFootHeight = 30;
    static constexpr int kUseLeft = 190;
    static constexpr int kBuyLeft = 244;
    static constexpr int kCellWidth = 48;

    CPropShop() = default;
    ~CPropShop();
    CPropShop(const CPropShop&) = delete;
    CPropShop& operator=(const CPropShop&) = delete;

    // Shows the window for the sink (made the first time, brought up again after).
    void Open(IPropertySink* sink);
    void Close();
    void SetSink(IPropertySink* sink);
    void SetProps(const std::vector<tagPropertyItem>& props);
    void SetTarget(const std::string& name);

    HWND GetWindow() const { return m_hWnd; }
    const std::string& Target() const { return m_strTarget; }
    bool IsPicking() const { return m_bPicking; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int Height() const;
    void Resize();
    void Paint();
    void OnClick(int x, int y);
    void OnPickClick();

    HWND m_hWnd = nullptr;
    IPropertySink* m_pSink = nullptr;
    std::vector<tagPropertyItem> m_Props;
    std::string m_strTarget;
    bool m_bPicking = false;
    DWORD m_dwPendingProp = 0; // used on the user the picking names
};
