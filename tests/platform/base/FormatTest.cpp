/*
 * Checks printf-style formatting, the Windows packing macros and type sizes, and the last-error
 * value kept for each thread.
 */
#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/Types.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(Format, FormatsLongTexts) {
    EXPECT_EQ(platform::FormatString("%s\\%d", "skin", 7), "skin\\7");
    std::string longText(5000, 'x');
    EXPECT_EQ(platform::FormatString("[%s]", longText.c_str()).size(), 5002u);
    EXPECT_EQ(platform::FormatString("%s", ""), "");
}

TEST(Types, PackingMacros) {
    EXPECT_EQ(MAKELONG(0x1234, 0xABCD), 0xABCD1234u);
    EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
    EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
    // The low half holds 0xFFFB, which must be widened as a signed 16-bit number; LOWORD would
    // give 65531.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, -7)), -7);
    COLORREF c = RGB(1, 2, 3);
    // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16).
    EXPECT_EQ(c, 0x00030201u);
    EXPECT_EQ(GetRValue(c), 1);
    EXPECT_EQ(GetGValue(c), 2);
    EXPECT_EQ(GetBValue(c), 3);
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
    static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2);
    EXPECT_EQ(HandleToDword(DwordToHandle<HWND>(0x10002)), 0x10002u);
}

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_ALREADY_EXISTS);
    // The new thread starts with its own clear value; joining it first ensures the next check runs
    // after that thread has ended.
    std::thread([] { EXPECT_EQ(GetLastError(), ERROR_SUCCESS); }).join();
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(platform::ErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
}

} // namespace
