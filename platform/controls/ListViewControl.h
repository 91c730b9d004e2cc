#pragma once
// The report-view list control as a window class ("SysListView32"): its rows live in a
// ListViewModel; the control adds the window's side: colours, image lists, the header, painting
// with custom draw and owner draw, the mouse and keys, scrolling, and the notifications to the
// parent. CListCtrl calls the control object directly; the messages the system's code sends
// (colours, scrolling, counts, states) reach the same operations.

#include "platform/controls/ImageListApi.h"
#include "platform/controls/ItemsControl.h"
#include "platform/controls/ListViewModel.h"
#include "platform/controls/ListViewTypes.h"

#include <string>

namespace platform {

class ListViewControl : public ItemsControl {
public:
    explicit ListViewControl(HWND hWnd);

    const ListViewModel& Model() const { return m_model; }
    HWND GetHeader() const { return m_header; }

    // Columns.
    int InsertColumn(int index, const LVCOLUMN& column);
    BOOL DeleteColumn(int index);
    BOOL GetColumn(int index, LVCOLUMN* column) const;
    BOOL SetColumn(int index, const LVCOLUMN& column);
    int GetColumnWidth(int index) const;
    // LVSCW_AUTOSIZE fits the column to its items' texts.
    BOOL SetColumnWidth(int index, int width);
    BOOL GetColumnOrderArray(int* order, int count) const;
    BOOL SetColumnOrderArray(int count, const int* order);

    // Items.
    int InsertItem(const LVITEM& item);
    BOOL SetItem(const LVITEM& item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int item, int subItem, LPCSTR text);
    std::string GetItemText(int item, int subItem) const { return m_model.GetItemText(item, subItem); }
    BOOL SetItemData(int item, LPARAM data);
    LPARAM GetItemData(int item) const { return m_model.GetItemData(item); }
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const { return m_model.ItemCount(); }
    // State bits (LVIS_*); item -1 changes every item. Changes are told with LVN_ITEMCHANGING
    // (which may refuse one) and LVN_ITEMCHANGED.
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetSelectedCount() const { return m_model.SelectedCount(); }
    int GetNextItem(int start, int flags) const;
    int FindItem(const LVFINDINFO& find, int start) const;
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM data);

    // Geometry and scrolling.
    BOOL EnsureVisible(int item, BOOL partialOk);
    BOOL GetItemRect(int item, RECT* rect, int code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, RECT* rect) const;
    int HitTest(LVHITTESTINFO* info) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    int GetTopIndex() const { return m_model.TopIndex(); }
    int GetCountPerPage() const;
    BOOL Scroll(int dx, int dy);
    BOOL RedrawItems(int first, int last);
    int SetHotItem(int item);
    int GetHotItem() const { return m_model.HotItem(); }

    // Look.
    COLORREF GetBkColor() const { return m_background; }
    BOOL SetBkColor(COLORREF color);
    COLORREF GetTextColor() const { return m_text; }
    BOOL SetTextColor(COLORREF color);
    COLORREF GetTextBkColor() const { return m_textBackground; }
    BOOL SetTextBkColor(COLORREF color);
    HIMAGELIST SetImageList(HIMAGELIST list, int kind);
    HIMAGELIST GetImageList(int kind) const;
    DWORD SetExtendedStyle(DWORD mask, DWORD style);
    DWORD GetExtendedStyle() const { return m_exStyle; }
    int GetStringWidth(LPCSTR text) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool HasHeader() const;
    void UpdateMetrics() override;
    void Invalidate() override;
    COLORREF Background() const override { return m_background; }
    void UpdateScrollBars();
    // The width that shows every item's text of the column whole (LVSCW_AUTOSIZE): what stands
    // before the label, the label's margins and the text in the list's font.
    int ContentWidth(int column) const;
    void InvalidateItem(int item);
    LRESULT NotifyItem(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                       POINT point = {0, 0}) const;
    void NotifyActivate(UINT code, int item, int subItem, POINT point) const;
    // Changes one item's selection and focus bits with the notifications; false when refused.
    bool ChangeState(int item, UINT state, UINT mask);
    void SelectOnly(int item);
    void ClickItem(int item, UINT keys);
    void MoveFocus(int item);

    void Paint(HDC dc, const RECT& dirty) override;
    void ClipChildren(HDC dc) override;
    void PaintChildren() override;
    void PaintRow(HDC dc, int item, int top, const RECT& client, LRESULT listDraw);
    void DrawItemImage(HDC dc, HIMAGELIST list, int image, int x, const RECT& cell, bool highlight) const;

    // The header window shows the columns: made with the list, told of every column change, laid
    // out over the top of the list (moved with the horizontal scroll, as high as its font asks).
    void CreateHeader();
    void SyncHeader();
    void LayOutHeader();
    // Mouse messages sent to the list over the header strip go on to the header.
    void ToHeader(UINT message, WPARAM keys, POINT point);
    // The header's notifications: passed on to the list's parent, then acted on.
    LRESULT OnHeaderNotify(NMHDR* header);

    void OnButtonDown(UINT message, WPARAM keys, POINT point);
    void OnButtonUp(UINT message, POINT point);
    void OnMouseMove(WPARAM keys, POINT point);
    void OnKeyDown(WPARAM key);
    void OnScroll(int bar, int code, int thumb);

    ListViewModel m_model;
    COLORREF m_background;
    COLORREF m_text;
    COLORREF m_textBackground;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    DWORD m_exStyle = 0;
    int m_textHeight = 12;
    int m_scrollX = 0;
    int m_anchor = -1;
    // Mouse tracking: the pressed button's message, the item or header column under it.
    UINT m_pressed = 0;
    int m_pressedItem = -1;
    HWND m_header = nullptr;      // the header window, a child of the list
    bool m_syncingHeader = false; // the header's notifications come from the list's own change
    bool m_trackingLeave = false;
    bool m_scrollBarsStale = false;
};

// The control of a list-view window, or null for any other window.
ListViewControl* ListViewOf(HWND hWnd);

LRESULT ListViewWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
