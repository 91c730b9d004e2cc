/*
 * Checks shared memory that has no file behind it, since the create calls pass
 * INVALID_HANDLE_VALUE. The first test follows one named mapping from creation through a second
 * create, an open by name and three views, until nothing refers to it. The second gathers calls
 * that must be refused and the error they leave. An error code is read before the next mapping
 * call, which could replace it.
 */
#include "platform/sys/FileMapping.h"

#include "tests/support/UniqueName.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using test::UniqueName;

TEST(FileMappingTest, NamedMappingIsSharedAndStartsZeroed) {
    std::string name = UniqueName("map");
    // 8244 bytes reach 52 bytes past two 4096-byte pages, so offsets 8200 and 8243 used below lie
    // in the third page, and 8243 is the last byte asked for.
    HANDLE first = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8244, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A second create opens the first, whatever size it asks for.
    HANDLE second = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);

    auto* a = static_cast<unsigned char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // A mapping of the 16 bytes asked for above could not give a view this long, so success shows
    // that the second handle leads to the first mapping.
    auto* b = static_cast<unsigned char*>(MapViewOfFile(second, FILE_MAP_ALL_ACCESS, 0, 0, 8244));
    auto* c = static_cast<unsigned char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[8243], 0);
    std::memcpy(a + 8200, "shared", 6);
    EXPECT_EQ(std::memcmp(b + 8200, "shared", 6), 0);
    EXPECT_EQ(std::memcmp(c + 8200, "shared", 6), 0);

    // A view keeps the mapping alive after every handle is closed.
    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(opened);
    a[0] = 7;
    EXPECT_EQ(b[0], 7);
    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_TRUE(UnmapViewOfFile(c));
    // The name lives as long as a handle or view does. The last view went just above, so the name
    // is no longer found.
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMappingTest, RefusesWhatDoesNotFit) {
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 8192), nullptr);
    // A view must start at a multiple of the allocation granularity, which 100 is not.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 100, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    CloseHandle(mapping);

    // With no file to take a size from, a size of zero is an invalid parameter.
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, UniqueName("missing").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A read-only mapping gives no writable view.
    std::string name = UniqueName("readonly");
    HANDLE readOnly = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 4096, name.c_str());
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    void* view = MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 0);
    EXPECT_NE(view, nullptr);
    UnmapViewOfFile(view);
    CloseHandle(readOnly);
}

} // namespace
