// The frame's plain-function tables are its interfaces with a game module and between its parts:
// a slot left out of one would be a null call at run time, so every slot of each table the frame
// hands out holds a function.

#include "frame/core/Quillet.h"
#include "frame/panels/AvatarImageImpl.h"
#include "frame/panels/RightViewDlg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The positions of the table's slots that hold no function.
template <typename Table> std::vector<std::size_t> EmptySlots(const Table& table) {
    static_assert(sizeof(Table) % sizeof(void (*)()) == 0, "a table of function pointers only");
    std::vector<std::size_t> empty;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&table);
    for (std::size_t slot = 0; slot < sizeof(Table) / sizeof(void (*)()); ++slot) {
        std::uintptr_t value = 0;
        std::memcpy(&value, bytes + slot * sizeof(void (*)()), sizeof(value));
        if (value == 0) {
            empty.push_back(slot);
        }
    }
    return empty;
}

TEST(SlotTablesTest, EveryTableTheFrameHandsOutFillsEachSlot) {
    CQuillet core;
    CRightViewDlg panel;
    CAvatarImageImpl avatar(nullptr, 0);
    const IQuillet& game = core;
    const IRightViewSink& panelSink = *core.PanelSink();
    const IRightView& view = panel;
    const IAvatarImageEvent& seat = avatar;
    EXPECT_EQ(EmptySlots(*game.vtbl), std::vector<std::size_t>{}) << "the plug-in interface";
    EXPECT_EQ(EmptySlots(*panelSink.vtbl), std::vector<std::size_t>{}) << "the panel sink";
    EXPECT_EQ(EmptySlots(*core.ChatSink()->vtbl), std::vector<std::size_t>{}) << "the chat manager's sink";
    EXPECT_EQ(EmptySlots(*view.vtbl), std::vector<std::size_t>{}) << "the panel";
    EXPECT_EQ(EmptySlots(*seat.vtbl), std::vector<std::size_t>{}) << "the seat avatar";
}

} // namespace
