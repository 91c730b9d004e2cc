#pragma once
// The tree control as a window class ("SysTreeView32"): its items live in a TreeViewModel; the
// control adds the selection, expanding and collapsing with their notifications, colours, image
// lists, painting with custom draw, the mouse and keys, and scrolling. CTreeCtrl calls the control
// object directly; the messages the system's code sends reach the same operations.

#include "platform/controls/ImageListApi.h"
#include "platform/controls/ItemsControl.h"
#include "platform/controls/TreeViewModel.h"

namespace platform {

class TreeViewControl : public ItemsControl {
public:
    explicit TreeViewControl(HWND hWnd);
    ~TreeViewControl() override;

    const TreeViewModel& Model() const { return m_model; }
    // False between WM_SETREDRAW FALSE and TRUE: changes then invalidate nothing.
    bool IsRedrawing() const { return Redraws(); }

    HTREEITEM InsertItem(const TVINSERTSTRUCT& insert);
    BOOL DeleteItem(HTREEITEM item);
    BOOL GetItem(TVITEM* item) const;
    BOOL SetItem(const TVITEM& item);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    int GetCount() const { return m_model.Count(); }
    // Expands, collapses or toggles; TVN_ITEMEXPANDING may refuse. A call from the program tells
    // the parent only the first time an item is expanded, as the control does.
    BOOL Expand(HTREEITEM item, UINT code);
    // Selects (TVGN_CARET), shows as drop target (TVGN_DROPHILITE) or scrolls to the top
    // (TVGN_FIRSTVISIBLE).
    BOOL Select(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
    BOOL SortChildren(HTREEITEM parent, BOOL recurse);
    BOOL SortChildrenCB(const TVSORTCB& sort);
    UINT GetVisibleCount() const;

    HIMAGELIST SetImageList(HIMAGELIST list, int kind);
    HIMAGELIST GetImageList(int kind) const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_background; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_text; }
    COLORREF SetLineColor(COLORREF color);
    COLORREF GetLineColor() const { return m_line; }
    BOOL SetIndent(int indent);
    UINT GetIndent() const { return static_cast<UINT>(m_indent); }
    int SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void UpdateMetrics() override;
    void Invalidate() override;
    COLORREF Background() const override { return m_background; }
    void UpdateScrollBars();
    void ClampTop();
    void FillItem(HTREEITEM item, TVITEM* out) const;
    LRESULT NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem,
                       POINT point = {0, 0}) const;
    bool ExpandItem(HTREEITEM item, UINT code, bool byUser);
    bool SelectCaret(HTREEITEM item, UINT cause);
    void DeleteNotified(HTREEITEM item);
    int TextWidth(HTREEITEM item) const;
    // The item's label left edge (client coordinates) and where its icon and state icon begin.
    int IndentOf(HTREEITEM item) const;
    int ImageWidth(int kind) const;
    HFONT FontFor(HTREEITEM item) const;

    void Paint(HDC dc, const RECT& dirty) override;
    void PaintRow(HDC dc, HTREEITEM item, int top, const RECT& client, LRESULT treeDraw);
    void PaintLinesAndButton(HDC dc, HTREEITEM item, int top);

    void OnButtonDown(UINT message, POINT point);
    void OnButtonUp(UINT message, POINT point);
    void OnKeyDown(WPARAM key);
    void OnScroll(int code, int thumb);
    void Scroll(int rows);

    TreeViewModel m_model;
    HTREEITEM m_caret = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    int m_top = 0;
    int m_scrollX = 0;
    COLORREF m_background;
    COLORREF m_text;
    COLORREF m_line;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    HFONT m_boldFont = nullptr;
    int m_indent = 19;
    int m_itemHeight = 16;
    bool m_customHeight = false;
    UINT m_pressed = 0;
};

// The control of a tree window, or null for any other window.
TreeViewControl* TreeViewOf(HWND hWnd);

LRESULT TreeViewWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
