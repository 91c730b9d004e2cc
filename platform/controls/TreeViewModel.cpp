/*
 * Keeps a tree as linked items in fixed blocks and answers from it which items are in view and in
 * what order. Insert takes a slot from NewItem and hangs it in with Link; Delete collects a
 * subtree, unlinks its top and puts the slots on a free list. Changes that can alter the visible
 * order set m_rowsStale, and the next Rows or RowOf call rebuilds the flat list and the row
 * numbers. Find checks a handle without reading through it first; several methods read their item
 * directly and need a live one.
 */
#include "platform/controls/TreeViewModel.h"

#include "platform/base/Gbk.h"

#include <algorithm>

namespace platform {

HTREEITEM TreeViewModel::Find(HTREEITEM item) const {
    // Only the address is looked at until it is known to be a slot of a block.
    const auto at = reinterpret_cast<std::uintptr_t>(item);
    // The first block start above the address; the block before it is the one candidate that can
    // contain the address.
    const auto after = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), at);
    if (item == nullptr || after == m_blockStarts.begin()) {
        return nullptr;
    }
    const std::uintptr_t offset = at - *(after - 1);
    // The address must lie inside the block and exactly at the start of a slot; a pointer into the
    // middle of an item is refused.
    if (offset >= kBlockItems * sizeof(HTREEITEM__) || offset % sizeof(HTREEITEM__) != 0) {
        return nullptr;
    }
    return item->live ? item : nullptr;
}

// A null `after` is refused, since it is neither a marker nor an item. All checks come before
// NewItem, so a refused insertion takes no slot.
HTREEITEM TreeViewModel::Insert(HTREEITEM parent, HTREEITEM after, const std::string& text) {
    if (parent == TVI_ROOT) {
        parent = nullptr;
    }
    if (parent != nullptr && Find(parent) == nullptr) {
        return nullptr;
    }
    // The scan stops at the first greater text, so it relies on siblings already in order. With
    // siblings a, c, c, d, a new C goes behind the second c; with none smaller or equal, it goes
    // first.
    if (after == TVI_SORT) {
        // After the last sibling whose text does not sort after the new one.
        HTREEITEM place = TVI_FIRST;
        for (HTREEITEM sibling = FirstOf(parent); sibling != nullptr; sibling = sibling->next) {
            if (GbkCompareNoCase(sibling->text, text) > 0) {
                break;
            }
            place = sibling;
        }
        after = place;
    } else if (after != TVI_FIRST && after != TVI_LAST &&
               (Find(after) == nullptr || after->parent != parent)) {
        return nullptr;
    }
    const HTREEITEM item = NewItem();
    item->text = text;
    item->parent = parent;
    item->level = parent == nullptr ? 0 : parent->level + 1;
    item->live = true;
    ++m_live;
    Link(parent, after, item);
    return item;
}

// Reused slots were reset by Delete, so either path yields an item with default fields and live
// still false.
HTREEITEM TreeViewModel::NewItem() {
    if (!m_free.empty()) {
        const HTREEITEM item = m_free.back();
        m_free.pop_back();
        return item;
    }
    // The count starts at a full block, so the very first item also allocates. Blocks never move
    // or grow, which keeps handles stable while others are added.
    if (m_usedInLast == kBlockItems) {
        m_blocks.push_back(std::make_unique<HTREEITEM__[]>(kBlockItems));
        const auto start = reinterpret_cast<std::uintptr_t>(m_blocks.back().get());
        m_blockStarts.insert(std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), start), start);
        m_usedInLast = 0;
    }
    return &m_blocks.back()[m_usedInLast++];
}

// The head and tail are held by reference, so the same code updates the parent's links or the top
// level's.
void TreeViewModel::Link(HTREEITEM parent, HTREEITEM after, HTREEITEM item) {
    HTREEITEM& first = FirstOf(parent);
    HTREEITEM& last = LastOf(parent);
    if (after == TVI_LAST) {
        after = last;
    } else if (after == TVI_FIRST) {
        after = nullptr;
    }
    item->prev = after;
    item->next = after == nullptr ? first : after->next;
    if (item->prev != nullptr) {
        item->prev->next = item;
    } else {
        first = item;
    }
    if (item->next != nullptr) {
        item->next->prev = item;
    } else {
        last = item;
    }
    // Below a collapsed parent the new item is not in view, so filling a collapsed branch does not
    // cost a rebuild.
    if (parent == nullptr || IsExpanded(parent)) {
        m_rowsStale = true;
    }
}

void TreeViewModel::Unlink(HTREEITEM item) {
    if (item->prev != nullptr) {
        item->prev->next = item->next;
    } else {
        FirstOf(item->parent) = item->next;
    }
    if (item->next != nullptr) {
        item->next->prev = item->prev;
    } else {
        LastOf(item->parent) = item->prev;
    }
    item->prev = item->next = nullptr;
    m_rowsStale = true;
}

// Children are pushed last to first so that they are popped first to last. For A with children B
// and C the result is B, C, A.
std::vector<HTREEITEM> TreeViewModel::Subtree(HTREEITEM item) const {
    std::vector<HTREEITEM> order;
    if (Find(item) == nullptr) {
        return order;
    }
    // Depth first without recursion, children before their parent.
    std::vector<std::pair<HTREEITEM, bool>> stack{{item, false}};
    while (!stack.empty()) {
        auto [current, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            order.push_back(current);
            continue;
        }
        stack.emplace_back(current, true);
        for (HTREEITEM child = current->last; child != nullptr; child = child->prev) {
            stack.emplace_back(child, false);
        }
    }
    return order;
}

void TreeViewModel::Delete(HTREEITEM item) {
    if (Find(item) == nullptr) {
        return;
    }
    // The subtree is gathered while the links are intact. Resetting a slot clears live, so Find
    // refuses the old handle until the slot is given to a new item, which then has the same
    // handle.
    const std::vector<HTREEITEM> doomed = Subtree(item);
    Unlink(item);
    for (const HTREEITEM gone : doomed) {
        --m_live;
        *gone = HTREEITEM__{};
        m_free.push_back(gone);
    }
}

// The row list is emptied together with the blocks, because a later rebuild writes to the items it
// still lists. An empty list is already right for an empty tree, so it is not stale.
void TreeViewModel::DeleteAll() {
    m_live = 0;
    m_free.clear();
    m_blocks.clear();
    m_blockStarts.clear();
    m_usedInLast = kBlockItems;
    m_first = m_last = nullptr;
    m_rows.clear();
    m_rowsStale = false;
}

HTREEITEM TreeViewModel::Child(HTREEITEM item) const {
    if (item == nullptr || item == TVI_ROOT) {
        return m_first;
    }
    return Find(item) == nullptr ? nullptr : item->first;
}

bool TreeViewModel::HasChildren(HTREEITEM item) const {
    return item->first != nullptr;
}

// A given count wins over the real links: 1 shows a button on an item without children, 0 hides it
// on an item that has some.
bool TreeViewModel::ShowsChildren(HTREEITEM item) const {
    return item->children >= 0 ? item->children != 0 : item->first != nullptr;
}

void TreeViewModel::SetExpanded(HTREEITEM item, bool expanded) {
    if (IsExpanded(item) == expanded) {
        return;
    }
    if (expanded) {
        item->state |= TVIS_EXPANDED;
    } else {
        item->state &= ~TVIS_EXPANDED;
    }
    if (item->first != nullptr) {
        m_rowsStale = true;
    }
}

// The returned list is the model's own and changes at the next rebuild, so a caller that alters
// the tree while walking it needs a copy.
const std::vector<HTREEITEM>& TreeViewModel::Rows() const {
    if (m_rowsStale) {
        for (const HTREEITEM row : m_rows) {
            row->row = -1; // a deleted row's item waits in its block for reuse
        }
        m_rows.clear();
        HTREEITEM item = m_first;
        while (item != nullptr) {
            item->row = static_cast<int>(m_rows.size());
            m_rows.push_back(item);
            if (item->first != nullptr && IsExpanded(item)) {
                item = item->first;
                continue;
            }
            // At the end of a sibling list, climb until an ancestor has a next sibling. With A
            // expanded over B and followed by C, the walk goes from B up to A and on to C, giving
            // rows 0, 1 and 2.
            while (item != nullptr && item->next == nullptr) {
                item = item->parent;
            }
            if (item != nullptr) {
                item = item->next;
            }
        }
        m_rowsStale = false;
    }
    return m_rows;
}

int TreeViewModel::RowOf(HTREEITEM item) const {
    // Called for its effect: it refreshes the row numbers if they are stale.
    Rows();
    return item->row;
}

// Sorts a copy of the sibling pointers, then rewrites the links; the items stay where they are, so
// handles remain valid. Equal items keep their order.
template <typename Less> void TreeViewModel::SortSiblings(HTREEITEM parent, Less less) {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = FirstOf(parent); child != nullptr; child = child->next) {
        children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(), less);
    HTREEITEM previous = nullptr;
    for (const HTREEITEM child : children) {
        child->prev = previous;
        child->next = nullptr;
        if (previous != nullptr) {
            previous->next = child;
        }
        previous = child;
    }
    FirstOf(parent) = children.empty() ? nullptr : children.front();
    LastOf(parent) = previous;
    m_rowsStale = true;
}

void TreeViewModel::SortChildren(HTREEITEM parent, bool recurse) {
    if (parent == TVI_ROOT) {
        parent = nullptr;
    }
    // FirstOf takes null as the top level, hence the replacement of TVI_ROOT above. The recursion
    // goes as deep as the tree and also sorts collapsed branches.
    SortSiblings(parent, [](HTREEITEM a, HTREEITEM b) { return GbkCompareNoCase(a->text, b->text) < 0; });
    if (recurse) {
        for (HTREEITEM child = FirstOf(parent); child != nullptr; child = child->next) {
            SortChildren(child, true);
        }
    }
}

void TreeViewModel::SortChildren(HTREEITEM parent, CompareFunc compare, LPARAM sortData) {
    if (parent == TVI_ROOT) {
        parent = nullptr;
    }
    // The callback sees the items' data values, not their handles or texts, and a negative result
    // puts the first before the second.
    SortSiblings(parent, [&](HTREEITEM a, HTREEITEM b) { return compare(a->data, b->data, sortData) < 0; });
}

} // namespace platform
