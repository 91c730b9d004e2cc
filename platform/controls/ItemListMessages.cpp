/*
 * Translates a control's own message number into an ItemMessage and carries it out on a
 * StringListModel. A control calls ItemMessageOf first and passes what it finds to
 * AnswerItemMessage; without strings, adding and searching work on the items' data instead of
 * text. Repainting and scrolling are left to the caller.
 */
#include "platform/controls/ItemListMessages.h"

#include <cstring>
#include <iterator>

namespace platform {

namespace {

std::string TextOf(LPARAM lParam) {
    return lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
}

// Searches in a circle from the item after `after`, which itself comes last: with 5 items and
// `after` 3 the order is 4, 0, 1, 2, 3. An empty list never reaches the modulo.
int FindData(const StringListModel& items, int after, LPARAM data) {
    const int count = items.Count();
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (items.Data(index) == data) {
            return index;
        }
    }
    return StringListModel::kError;
}

} // namespace

std::optional<ItemMessage> ItemMessageOf(const ItemMessageNumbers& numbers, UINT message) {
    // The position in the table is the ItemMessage value, so both must keep the same order.
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        if (numbers[i] == message) {
            return static_cast<ItemMessage>(i);
        }
    }
    return std::nullopt;
}

LRESULT AnswerItemMessage(StringListModel& items, ItemMessage message, WPARAM wParam, LPARAM lParam,
                          bool hasStrings) {
    const int index = static_cast<int>(wParam);
    switch (message) {
    case ItemMessage::Add:
    case ItemMessage::Insert: {
        int at = StringListModel::kError;
        if (!hasStrings) {
            // Data items have no text to sort by: they go where asked, or to the end.
            at = items.Insert(message == ItemMessage::Add ? -1 : index, "");
            items.SetData(at, lParam);
        } else {
            at =
                message == ItemMessage::Add ? items.Add(TextOf(lParam)) : items.Insert(index, TextOf(lParam));
        }
        return at;
    }
    case ItemMessage::Delete:
        return items.Delete(index);
    case ItemMessage::Count:
        return items.Count();
    case ItemMessage::GetText: {
        std::string text;
        if (!items.Text(index, &text) || lParam == 0) {
            return StringListModel::kError;
        }
        // No buffer size is passed: the caller must have room for the text and its closing zero.
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case ItemMessage::GetTextLength: {
        std::string text;
        return items.Text(index, &text) ? static_cast<LRESULT>(text.size()) : StringListModel::kError;
    }
    // Without strings both searches do the same, as data has no prefix.
    case ItemMessage::FindPrefix:
        return hasStrings ? items.FindPrefix(index, TextOf(lParam)) : FindData(items, index, lParam);
    case ItemMessage::FindExact:
        return hasStrings ? items.FindExact(index, TextOf(lParam)) : FindData(items, index, lParam);
    case ItemMessage::GetData:
        return items.Data(index);
    case ItemMessage::SetData:
        return items.SetData(index, lParam) ? 0 : StringListModel::kError;
    }
    return StringListModel::kError;
}

} // namespace platform
