#pragma once
// The items of a list box or combo box: texts with item data, kept sorted when asked, found by
// prefix or whole text ignoring ASCII case, with the current selection.

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace platform {

class StringListModel {
public:
    static constexpr int kError = -1; // LB_ERR, CB_ERR

    StringListModel() = default;
    explicit StringListModel(bool sorted) : m_sorted(sorted) {}

    // Adds at the end, or at the sorted place; returns the index.
    int Add(const std::string& text);
    // Inserts at the index (-1: the end), never sorting; kError past the end.
    int Insert(int index, const std::string& text);
    // Returns the count left, or kError.
    int Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    // The text, or nothing for a bad index.
    bool Text(int index, std::string* text) const;
    bool SetData(int index, LPARAM data);
    LPARAM Data(int index) const;
    // The first item after `after` (wrapping around; -1 searches all from the start) whose text
    // starts with `prefix` (FindString) or equals `text` (FindStringExact), ignoring ASCII case.
    int FindPrefix(int after, const std::string& prefix) const;
    int FindExact(int after, const std::string& text) const;
    int Selection() const { return m_selection; }
    // -1 clears the selection; a bad index clears it too and gives kError.
    int SetSelection(int index);

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };
    template <typename Match> int FindFrom(int after, Match match) const;

    bool m_sorted = false;
    std::vector<Item> m_items;
    int m_selection = -1;
};

} // namespace platform
