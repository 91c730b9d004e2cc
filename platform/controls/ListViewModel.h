#pragma once
// The rows of a report-view list control apart from its window: columns, items with sub-items,
// images and data, selection, focus, sorting with a callback, and the geometry of rows, so that
// only the rows in view are laid out and painted however many the list holds.

#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ListViewModel {
public:
    struct Column {
        std::string text;
        int width = 0;
        int format = 0;
        int image = -1;
    };
    struct Row {
        std::vector<std::string> texts; // one per column; the item's own text first
        int image = -1;
        std::vector<int> subImages; // images of the sub-items 1.., -1 for none
        LPARAM data = 0;
        UINT state = 0; // state bits other than selection and focus (overlay, state image)
        int indent = 0;
        bool selected = false;
    };
    // A row laid out for painting: its index and its rectangle's top.
    struct LaidOutRow {
        int index;
        int top;
        const Row* row;
    };
    using CompareFunc = int (*)(LPARAM data1, LPARAM data2, LPARAM sortData);

    int InsertColumn(int index, const std::string& text, int width, int format = 0);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const Column& ColumnAt(int index) const { return m_columns[static_cast<std::size_t>(index)]; }
    Column& MutableColumn(int index) { return m_columns[static_cast<std::size_t>(index)]; }
    bool DeleteColumn(int index);
    void SetColumnWidth(int index, int width);
    // The columns from left to right as shown (column indexes); a valid order replaces it.
    const std::vector<int>& ColumnOrder() const { return m_order; }
    bool SetColumnOrder(const std::vector<int>& order);
    // The left edge of a column as shown, before the horizontal scroll.
    int ColumnLeft(int index) const;
    int TotalWidth() const;
    // The column under x (client coordinates after the horizontal scroll), -1 for none.
    int ColumnAt(int x, int* left) const;

    // Returns the index the item got (the end when `index` is past it), -1 when it was not added.
    int InsertItem(int index, std::string_view text, int image = -1);
    bool SetItemText(int item, int subItem, std::string_view text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, LPARAM data);
    LPARAM GetItemData(int item) const;
    bool SetItemImage(int item, int subItem, int image);
    int GetItemImage(int item, int subItem) const;
    Row* MutableRow(int item) {
        return item < 0 || item >= ItemCount() ? nullptr : m_rows[static_cast<std::size_t>(item)].get();
    }
    bool DeleteItem(int item);
    void DeleteAllItems();
    int ItemCount() const { return static_cast<int>(m_rows.size()); }
    const Row& RowAt(int item) const { return *m_rows[static_cast<std::size_t>(item)]; }

    // Selection and focus.
    void SetSelected(int item, bool selected);
    bool IsSelected(int item) const;
    void ClearSelection();
    int SelectedCount() const;
    // The next selected item after `after` (-1: from the start), -1 when none.
    int NextSelected(int after) const;
    int FocusItem() const { return m_focus; }
    void SetFocusItem(int item) { m_focus = item; }
    int HotItem() const { return m_hot; }
    void SetHotItem(int item) { m_hot = item; }

    // Sorts by the items' data with the callback; selection and focus stay with their items.
    void SortItems(CompareFunc compare, LPARAM sortData);

    // Geometry: rows of a fixed height below a header, scrolled by whole rows.
    void SetRowHeight(int height) { m_rowHeight = height; }
    int RowHeight() const { return m_rowHeight; }
    void SetHeaderHeight(int height) { m_headerHeight = height; }
    int HeaderHeight() const { return m_headerHeight; }
    int TopIndex() const { return m_top; }
    void SetTopIndex(int top);
    // Rows fully or partly visible in a client area of the height.
    int VisibleRows(int clientHeight) const;
    // Scrolls as little as needed so that the item is fully visible.
    void EnsureVisible(int item, int clientHeight);
    // The row rectangle's top, in client coordinates.
    int ItemTop(int item) const { return m_headerHeight + (item - m_top) * m_rowHeight; }
    // The item under y (client coordinates), -1 for the header or below the last item.
    int HitTest(int y) const;
    // The rows to paint for a client area of the height: only those in view.
    std::vector<LaidOutRow> LayOutVisibleRows(int clientHeight) const;

private:
    std::vector<Column> m_columns;
    std::vector<int> m_order;
    // Rows are held by pointer, so that inserting or deleting one moves pointers, not rows.
    std::vector<std::unique_ptr<Row>> m_rows;
    int m_focus = -1;
    int m_hot = -1;
    int m_top = 0;
    int m_rowHeight = 18;
    int m_headerHeight = 20;
};

} // namespace platform
