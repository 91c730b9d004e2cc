#pragma once
// The items of a tree control apart from its window: each item with its text, images, data and
// state, linked to its parent and siblings, and the rows in view (the items whose ancestors are
// all expanded) kept as a flat list that is rebuilt only after the tree changed, so that painting
// and hit tests cost only the rows shown however many items the tree holds.

#include "platform/controls/TreeViewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HTREEITEM__ {
    std::string text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    UINT state = 0;
    int children = -1; // cChildren as given; -1: whether the item has child items
    HTREEITEM parent = nullptr;
    HTREEITEM first = nullptr;
    HTREEITEM last = nullptr;
    HTREEITEM prev = nullptr;
    HTREEITEM next = nullptr;
    int level = 0;
    int row = -1;      // its row among the rows in view, valid while the rows are
    bool live = false; // in the tree; false for a slot of a block that waits for reuse
};

namespace platform {

class TreeViewModel {
public:
    using CompareFunc = int (*)(LPARAM data1, LPARAM data2, LPARAM sortData);

    // The item of a handle, or null for a handle of no item of this tree (also TVI_ROOT).
    HTREEITEM Find(HTREEITEM item) const;
    // Inserts below `parent` (null or TVI_ROOT: top level) after `after` (TVI_FIRST, TVI_LAST,
    // TVI_SORT by text ignoring case, or a child of `parent`). Null when parent or after is no item.
    HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const std::string& text);
    // The items of the subtree, children before their parent, as they are to be told of deletion.
    std::vector<HTREEITEM> Subtree(HTREEITEM item) const;
    // Deletes the item with its subtree.
    void Delete(HTREEITEM item);
    void DeleteAll();
    int Count() const { return m_live; }

    HTREEITEM FirstRoot() const { return m_first; }
    HTREEITEM Child(HTREEITEM item) const;
    bool HasChildren(HTREEITEM item) const;
    // Whether the item shows a button: its cChildren, else whether it has children.
    bool ShowsChildren(HTREEITEM item) const;

    void SetExpanded(HTREEITEM item, bool expanded);
    bool IsExpanded(HTREEITEM item) const { return (item->state & TVIS_EXPANDED) != 0; }
    // The rows in view, top first; rebuilt when stale.
    const std::vector<HTREEITEM>& Rows() const;
    // The item's row, -1 when an ancestor is collapsed.
    int RowOf(HTREEITEM item) const;
    // Children sorted by text ignoring case, or by data with the callback; recursively when asked.
    void SortChildren(HTREEITEM parent, bool recurse);
    void SortChildren(HTREEITEM parent, CompareFunc compare, LPARAM sortData);

private:
    void Link(HTREEITEM parent, HTREEITEM after, HTREEITEM item);
    void Unlink(HTREEITEM item);
    HTREEITEM& FirstOf(HTREEITEM parent) { return parent == nullptr ? m_first : parent->first; }
    HTREEITEM& LastOf(HTREEITEM parent) { return parent == nullptr ? m_last : parent->last; }
    template <typename Less> void SortSiblings(HTREEITEM parent, Less less);

    // Items come from blocks, so that a list of many thousand items is not as many allocations;
    // deleted items wait for reuse. A handle is an item of this tree when it is a slot of one of
    // the blocks (their addresses kept in order) and live: no table of handles to grow and rehash
    // as a list of a hundred thousand items arrives.
    HTREEITEM NewItem();
    static constexpr std::size_t kBlockItems = 512;
    std::vector<std::unique_ptr<HTREEITEM__[]>> m_blocks;
    std::vector<std::uintptr_t> m_blockStarts; // in address order
    std::size_t m_usedInLast = kBlockItems;
    std::vector<HTREEITEM> m_free;
    int m_live = 0;
    HTREEITEM m_first = nullptr;
    HTREEITEM m_last = nullptr;
    mutable std::vector<HTREEITEM> m_rows;
    mutable bool m_rowsStale = false;
};

} // namespace platform
