#pragma once
// The item messages that a list box and a combo box answer alike (their LB_ and CB_ forms differ
// only in number), over the items of a StringListModel.

#include "platform/base/Types.h"
#include "platform/controls/StringListModel.h"

#include <optional>

namespace platform {

enum class ItemMessage {
    Add,           // lParam: the text; the index, sorted when the list is
    Insert,        // wParam: the index (-1: the end)
    Delete,        // wParam: the index; the count left
    Count,         //
    GetText,       // wParam: the index, lParam: a buffer of GetTextLength + 1 bytes
    GetTextLength, // wParam: the index
    FindPrefix,    // wParam: the index to search after (-1: all), lParam: the text
    FindExact,     //
    GetData,       // wParam: the index
    SetData,       // wParam: the index, lParam: the data
};

// The numbers a control gives the item messages, in the order of ItemMessage.
using ItemMessageNumbers = UINT[10];

// The item message a control's message number stands for, if any.
std::optional<ItemMessage> ItemMessageOf(const ItemMessageNumbers& numbers, UINT message);

// An owner-drawn list without the has-strings style keeps the lParam of Add and Insert as the
// item's data (it is no text) and finds items by that data.
LRESULT AnswerItemMessage(StringListModel& items, ItemMessage message, WPARAM wParam, LPARAM lParam,
                          bool hasStrings);

} // namespace platform
