/*
 * Keeps a table of rows and columns and turns pixel positions into cells and back, without
 * touching a window. Columns are stored by index while m_order lists those indexes from left to
 * right, so inserting or deleting a column renumbers m_order and, past column 0, shifts the rows'
 * cells. Focus and hot item are plain row indexes, which inserting, deleting and sorting carry
 * along with their rows. LayOutVisibleRows, HitTest and ColumnAt read the same heights, widths,
 * order and top row, so what is laid out and what is hit agree.
 */
#include "platform/controls/ListViewModel.h"

#include <memory>

#include <algorithm>
#include <numeric>

namespace platform {

int ListViewModel::InsertColumn(int index, const std::string& text, int width, int format) {
    const int at = std::clamp(index, 0, ColumnCount());
    m_columns.insert(m_columns.begin() + at, {text, width, format, -1});
    // m_order must stay a permutation of the column indexes. With order {2,0,1}, inserting at 1
    // first renumbers it to {3,0,2}, then puts the new index in place to give {3,1,0,2}.
    for (int& shown : m_order) {
        if (shown >= at) {
            ++shown;
        }
    }
    m_order.insert(m_order.begin() + at, at);
    for (const auto& owned : m_rows) {
        Row& row = *owned;
        // Rows hold only as many texts as were set, so a short row needs no shift: its missing
        // cells already read as empty. Column 0 is left out, which keeps the item's own text at
        // texts[0].
        if (static_cast<int>(row.texts.size()) > at && at > 0) {
            row.texts.insert(row.texts.begin() + at, std::string());
        }
        // Sub-item n has its image at subImages[n - 1], hence the offset by one against the texts
        // above.
        if (static_cast<int>(row.subImages.size()) >= at && at > 0) {
            row.subImages.insert(row.subImages.begin() + (at - 1), -1);
        }
    }
    return at;
}

bool ListViewModel::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount()) {
        return false;
    }
    m_columns.erase(m_columns.begin() + index);
    // The search finds the index because m_order holds each column once; erasing at end() would be
    // undefined. Deleting column 1 from {2,0,1} leaves {2,0}, which the loop below closes up to
    // {1,0}.
    m_order.erase(std::find(m_order.begin(), m_order.end(), index));
    for (int& shown : m_order) {
        if (shown > index) {
            --shown;
        }
    }
    for (const auto& owned : m_rows) {
        Row& row = *owned;
        if (index > 0 && static_cast<int>(row.texts.size()) > index) {
            row.texts.erase(row.texts.begin() + index);
        }
        if (index > 0 && static_cast<int>(row.subImages.size()) >= index) {
            row.subImages.erase(row.subImages.begin() + (index - 1));
        }
    }
    return true;
}

// Accepts only a permutation of all column indexes, found by sorting a copy and comparing it with
// 0, 1, 2 and so on. {0,0,1} fails at the second entry, and {0,1} fails on size when there are
// three columns. A refused order leaves the old one in place.
bool ListViewModel::SetColumnOrder(const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != static_cast<int>(i)) {
            return false;
        }
    }
    if (sorted.size() != m_columns.size()) {
        return false;
    }
    m_order = order;
    return true;
}

// Adds up the widths shown to the left of the column. With widths 50, 30, 20 and order {2,0,1},
// column 1 starts at 20 + 50 = 70. An unknown index gets the total width.
int ListViewModel::ColumnLeft(int index) const {
    int edge = 0;
    for (const int shown : m_order) {
        if (shown == index) {
            return edge;
        }
        edge += m_columns[static_cast<std::size_t>(shown)].width;
    }
    return edge;
}

int ListViewModel::TotalWidth() const {
    int total = 0;
    for (const Column& column : m_columns) {
        total += column.width;
    }
    return total;
}

void ListViewModel::SetColumnWidth(int index, int width) {
    if (index >= 0 && index < ColumnCount()) {
        // A negative width becomes 0, so LVSCW_AUTOSIZE has to be turned into a measured width
        // before it gets here.
        m_columns[static_cast<std::size_t>(index)].width = std::max(width, 0);
    }
}

int ListViewModel::ColumnAt(int x, int* left) const {
    int edge = 0;
    for (const int i : m_order) {
        const int width = m_columns[static_cast<std::size_t>(i)].width;
        // The right edge belongs to the next column, so a column of width 0 can't be hit. On a
        // miss *left is not written.
        if (x >= edge && x < edge + width) {
            if (left != nullptr) {
                *left = edge;
            }
            return i;
        }
        edge += width;
    }
    return -1;
}

int ListViewModel::InsertItem(int index, std::string_view text, int image) {
    if (index < 0) {
        return -1;
    }
    const int at = std::min(index, ItemCount());
    Row row;
    row.texts.emplace_back(text);
    row.image = image;
    m_rows.insert(m_rows.begin() + at, std::make_unique<Row>(std::move(row)));
    // An item at or after the insertion point moves down by one. The value -1 for none stays as it
    // is, since `at` is not negative.
    if (m_focus >= at) {
        ++m_focus;
    }
    if (m_hot >= at) {
        ++m_hot;
    }
    return at;
}

bool ListViewModel::SetItemText(int item, int subItem, std::string_view text) {
    // Sub-item 0 is accepted even before there are columns, because it is the item's own text.
    if (item < 0 || item >= ItemCount() || subItem < 0 || (subItem >= ColumnCount() && subItem > 0)) {
        return false;
    }
    auto& texts = m_rows[static_cast<std::size_t>(item)]->texts;
    if (static_cast<int>(texts.size()) <= subItem) {
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    texts[static_cast<std::size_t>(subItem)] = text;
    return true;
}

std::string ListViewModel::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= ItemCount() || subItem < 0) {
        return {};
    }
    const auto& texts = m_rows[static_cast<std::size_t>(item)]->texts;
    return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)]
                                                    : std::string();
}

bool ListViewModel::SetItemData(int item, LPARAM data) {
    if (item < 0 || item >= ItemCount()) {
        return false;
    }
    m_rows[static_cast<std::size_t>(item)]->data = data;
    return true;
}

LPARAM ListViewModel::GetItemData(int item) const {
    return item < 0 || item >= ItemCount() ? 0 : m_rows[static_cast<std::size_t>(item)]->data;
}

bool ListViewModel::SetItemImage(int item, int subItem, int image) {
    Row* row = MutableRow(item);
    if (row == nullptr || subItem < 0 || (subItem > 0 && subItem >= ColumnCount())) {
        return false;
    }
    if (subItem == 0) {
        row->image = image;
        return true;
    }
    if (static_cast<int>(row->subImages.size()) < subItem) {
        // Skipped sub-items are filled with -1 for no image: setting sub-item 3 first makes
        // {-1,-1,image}.
        row->subImages.resize(static_cast<std::size_t>(subItem), -1);
    }
    row->subImages[static_cast<std::size_t>(subItem - 1)] = image;
    return true;
}

int ListViewModel::GetItemImage(int item, int subItem) const {
    if (item < 0 || item >= ItemCount() || subItem < 0) {
        return -1;
    }
    const Row& row = *m_rows[static_cast<std::size_t>(item)];
    if (subItem == 0) {
        return row.image;
    }
    return subItem <= static_cast<int>(row.subImages.size())
               ? row.subImages[static_cast<std::size_t>(subItem - 1)]
               : -1;
}

bool ListViewModel::DeleteItem(int item) {
    if (item < 0 || item >= ItemCount()) {
        return false;
    }
    m_rows.erase(m_rows.begin() + item);
    if (m_focus == item) {
        m_focus = -1;
    } else if (m_focus > item) {
        --m_focus;
    }
    if (m_hot == item) {
        m_hot = -1;
    } else if (m_hot > item) {
        --m_hot;
    }
    // The inner max keeps the upper bound from falling below 0 when the last item goes, which
    // std::clamp doesn't allow.
    m_top = std::clamp(m_top, 0, std::max(ItemCount() - 1, 0));
    return true;
}

void ListViewModel::DeleteAllItems() {
    m_rows.clear();
    m_focus = -1;
    m_hot = -1;
    m_top = 0;
}

void ListViewModel::SetSelected(int item, bool selected) {
    if (item >= 0 && item < ItemCount()) {
        m_rows[static_cast<std::size_t>(item)]->selected = selected;
    }
}

bool ListViewModel::IsSelected(int item) const {
    return item >= 0 && item < ItemCount() && m_rows[static_cast<std::size_t>(item)]->selected;
}

void ListViewModel::ClearSelection() {
    for (const auto& owned : m_rows) {
        Row& row = *owned;
        row.selected = false;
    }
}

int ListViewModel::SelectedCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r->selected; }));
}

int ListViewModel::NextSelected(int after) const {
    // Passing each result back in walks the whole selection, and a negative start begins at item
    // 0.
    for (int i = std::max(after + 1, 0); i < ItemCount(); ++i) {
        if (m_rows[static_cast<std::size_t>(i)]->selected) {
            return i;
        }
    }
    return -1;
}

// Sorts indexes first and moves the row pointers afterwards, so the callback runs while m_rows is
// still whole and in its old order. Items that compare equal keep their order. The callback has to
// be a consistent ordering, as std::stable_sort requires.
void ListViewModel::SortItems(CompareFunc compare, LPARAM sortData) {
    if (compare == nullptr) {
        return;
    }
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare(m_rows[a]->data, m_rows[b]->data, sortData) < 0;
    });
    std::vector<std::unique_ptr<Row>> sorted;
    sorted.reserve(m_rows.size());
    int focus = -1;
    int hot = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // order[i] is the old index of the row now at i. With order {2,0,1} and the focus on 0,
        // the focus moves to 1.
        if (static_cast<int>(order[i]) == m_focus) {
            focus = static_cast<int>(i);
        }
        if (static_cast<int>(order[i]) == m_hot) {
            hot = static_cast<int>(i);
        }
        sorted.push_back(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    m_focus = focus;
    m_hot = hot;
}

void ListViewModel::SetTopIndex(int top) {
    m_top = std::clamp(top, 0, std::max(ItemCount() - 1, 0));
}

int ListViewModel::VisibleRows(int clientHeight) const {
    const int area = std::max(clientHeight - m_headerHeight, 0);
    // Rounds up to count a partly shown row: a client height of 100 with a header of 20 and rows
    // of 18 gives (80 + 17) / 18 = 5. The row height must not be 0.
    return (area + m_rowHeight - 1) / m_rowHeight;
}

void ListViewModel::EnsureVisible(int item, int clientHeight) {
    if (item < 0 || item >= ItemCount()) {
        return;
    }
    // Rounds down here, as only whole rows count: 80 / 18 = 4. From top row 0, item 10 then sets
    // the top to 7 and shows rows 7 to 10. The minimum of 1 puts the item at the top when not even
    // one row fits.
    const int fully = std::max((clientHeight - m_headerHeight) / m_rowHeight, 1);
    if (item < m_top) {
        m_top = item;
    } else if (item >= m_top + fully) {
        m_top = item - fully + 1;
    }
}

int ListViewModel::HitTest(int y) const {
    // Needed before the division, which truncates toward zero and would turn a y just inside the
    // header into the top row.
    if (y < m_headerHeight) {
        return -1;
    }
    const int item = m_top + (y - m_headerHeight) / m_rowHeight;
    return item < ItemCount() ? item : -1;
}

std::vector<ListViewModel::LaidOutRow> ListViewModel::LayOutVisibleRows(int clientHeight) const {
    std::vector<LaidOutRow> rows;
    const int last = std::min(ItemCount(), m_top + VisibleRows(clientHeight));
    for (int i = m_top; i < last; ++i) {
        // The row pointer is borrowed from the model and is good only until that row is deleted.
        rows.push_back({i, ItemTop(i), m_rows[static_cast<std::size_t>(i)].get()});
    }
    return rows;
}

} // namespace platform
