/*
 * Plays both ends of an automatic log-on hand-over in one process. The creator's side makes a
 * named event and a named shared block and fills the block; TakeAutoLogon then gets the same base
 * name and a settings object. A good block must end up in the settings and set the event, while a
 * refused one must leave both untouched. Objects are found by name alone, so the creator has to
 * outlive the call.
 */
#include "lobby/app/AutoLogonHandOver.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"
#include "tests/support/UniqueName.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The creator's side of a hand-over, as the program that starts the lobby makes it.
class HandOverCreator {
public:
    // Either object can be left out to test a half-made hand-over. Without the mapping m_view
    // stays null, so Write must not be called.
    explicit HandOverCreator(const std::string& name, bool withEvent = true, bool withMapping = true)
        : m_name(name) {
        if (withEvent) {
            // Manual reset and initially unset: Taken can look at the event without clearing it.
            m_event = CreateEvent(nullptr, TRUE, FALSE, (name + "_EVENT_MAP").c_str());
        }
        if (withMapping) {
            m_mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          sizeof(tagAutoLogonShare), (name + "_FILE_MAP").c_str());
            m_view = static_cast<tagAutoLogonShare*>(
                MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(tagAutoLogonShare)));
        }
    }
    ~HandOverCreator() {
        if (m_view != nullptr) {
            UnmapViewOfFile(m_view);
        }
        for (HANDLE h : {m_mapping, m_event}) {
            if (h != nullptr) {
                CloseHandle(h);
            }
        }
    }
    // Fills szIdentifier to its last byte with no terminator, so the reader has to cut it itself.
    void Write(WORD size, WORD mark, DWORD type) {
        tagAutoLogonShare block{};
        block.wRecordSize = size;
        block.wFormatMark = mark;
        block.info.dwLogonType = type;
        std::memset(block.info.szIdentifier, 'u', sizeof(block.info.szIdentifier));
        std::strcpy(block.info.szSecondText, "secret");
        block.info.cbReserved[0] = 0x5A;
        std::memcpy(m_view, &block, sizeof(block));
    }
    bool Taken() const { return WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }

private:
    std::string m_name;
    HANDLE m_event = nullptr;
    HANDLE m_mapping = nullptr;
    tagAutoLogonShare* m_view = nullptr;
};

using test::UniqueName;

TEST(AutoLogonHandOverTest, AValidBlockIsStoredCutAndTheCreatorTold) {
    for (DWORD type : {1u, 2u, 3u}) {
        const std::string name = UniqueName("valid") + std::to_string(type);
        HandOverCreator creator(name);
        creator.Write(88, 100, type);
        // Fresh settings for each type, so a result cannot be left over from the pass before.
        CGlobalSettings settings;
        EXPECT_TRUE(TakeAutoLogon(name.c_str(), settings));
        EXPECT_TRUE(creator.Taken());
        const tagAutoLogonInfo* info = settings.GetAutoLogonInfo();
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(type, info->dwLogonType);
        // The unterminated field comes back as 31 letters, its end given up for the terminator.
        EXPECT_EQ(std::string(31, 'u'), info->szIdentifier);
        EXPECT_STREQ("secret", info->szSecondText);
        EXPECT_EQ(0x5A, info->cbReserved[0]);
    }
}

TEST(AutoLogonHandOverTest, AnythingElseIsDroppedAndTheCreatorKeptWaiting) {
    // Each row spoils one field of the valid 88, 100, 1 to 3: the type just above and just below
    // its range, then the size, then the mark.
    const struct {
        WORD size, mark;
        DWORD type;
    } invalid[] = {{88, 100, 4}, {88, 100, 0}, {87, 100, 1}, {88, 99, 1}};
    for (const auto& block : invalid) {
        const std::string name = UniqueName("invalid") + std::to_string(block.size + block.mark + block.type);
        HandOverCreator creator(name);
        creator.Write(block.size, block.mark, block.type);
        CGlobalSettings settings;
        EXPECT_FALSE(TakeAutoLogon(name.c_str(), settings));
        EXPECT_FALSE(creator.Taken());
        EXPECT_EQ(nullptr, settings.GetAutoLogonInfo());
    }
    // Shared by the remaining cases, so the last check shows that none of them stored anything.
    CGlobalSettings settings;
    {
        const std::string name = UniqueName("noevent");
        HandOverCreator creator(name, false, true);
        // The block itself is valid here; the absent event alone makes the call fail.
        creator.Write(88, 100, 1);
        EXPECT_FALSE(TakeAutoLogon(name.c_str(), settings));
    }
    {
        const std::string name = UniqueName("nomapping");
        HandOverCreator creator(name, true, false);
        EXPECT_FALSE(TakeAutoLogon(name.c_str(), settings));
        EXPECT_FALSE(creator.Taken());
    }
    EXPECT_FALSE(TakeAutoLogon("", settings));
    EXPECT_FALSE(TakeAutoLogon(nullptr, settings));
    EXPECT_EQ(nullptr, settings.GetAutoLogonInfo());
}

} // namespace
