/*
 * Keeps a list of strings, each with a data value, and one selected index, as a list-type control
 * needs. Insertions and deletions adjust the selection so that it stays on the same item, and
 * indexes out of range are refused instead of clamped. Both searches share one circular scan and
 * differ in their test.
 */
#include "platform/controls/StringListModel.h"

#include "platform/base/Gbk.h"

namespace platform {

int StringListModel::Add(const std::string& text) {
    std::size_t at = m_items.size();
    if (m_sorted) {
        at = 0;
        // Passing over equal items puts a new one after them: "b" added to "a", "B", "c" goes to
        // index 2. The scan relies on the items already being in order.
        while (at < m_items.size() && GbkCompareNoCase(m_items[at].text, text) <= 0) {
            ++at;
        }
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), {text, 0});
    // An item put at or before the selected one pushes it down by one. With no selection, -1 is
    // below any index and stays.
    if (m_selection >= static_cast<int>(at)) {
        ++m_selection;
    }
    return static_cast<int>(at);
}

// An index of -1 appends. The sorted setting is not consulted, so the caller's place stands.
int StringListModel::Insert(int index, const std::string& text) {
    if (index < -1 || index > Count()) {
        return kError;
    }
    const int at = index == -1 ? Count() : index;
    m_items.insert(m_items.begin() + at, {text, 0});
    if (m_selection >= at) {
        ++m_selection;
    }
    return at;
}

int StringListModel::Delete(int index) {
    if (index < 0 || index >= Count()) {
        return kError;
    }
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item leaves nothing selected; deleting one before it moves the index
    // up with its item.
    if (m_selection == index) {
        m_selection = -1;
    } else if (m_selection > index) {
        --m_selection;
    }
    return Count();
}

void StringListModel::Clear() {
    m_items.clear();
    m_selection = -1;
}

bool StringListModel::Text(int index, std::string* text) const {
    if (index < 0 || index >= Count()) {
        return false;
    }
    *text = m_items[static_cast<std::size_t>(index)].text;
    return true;
}

bool StringListModel::SetData(int index, LPARAM data) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    m_items[static_cast<std::size_t>(index)].data = data;
    return true;
}

LPARAM StringListModel::Data(int index) const {
    return index < 0 || index >= Count() ? kError : m_items[static_cast<std::size_t>(index)].data;
}

template <typename Match> int StringListModel::FindFrom(int after, Match match) const {
    const int count = Count();
    // The search begins after the given item and reaches that item last: with 4 items and after 2,
    // the order is 3, 0, 1, 2. An index out of range starts at 0, and an empty list never enters
    // the loop.
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (match(m_items[static_cast<std::size_t>(index)].text)) {
            return index;
        }
    }
    return kError;
}

int StringListModel::FindPrefix(int after, const std::string& prefix) const {
    return FindFrom(after, [&prefix](const std::string& text) {
        // The length test comes first, so a text shorter than the prefix cannot match.
        return text.size() >= prefix.size() &&
               GbkEqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
    });
}

int StringListModel::FindExact(int after, const std::string& text) const {
    return FindFrom(after, [&text](const std::string& item) { return GbkEqualsNoCase(item, text); });
}

int StringListModel::SetSelection(int index) {
    // -1 is accepted and clears the selection; a bad index clears it too, but reports the error.
    if (index < -1 || index >= Count()) {
        m_selection = -1;
        return kError;
    }
    m_selection = index;
    return index;
}

} // namespace platform
