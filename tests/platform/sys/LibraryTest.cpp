#include "platform/sys/Library.h"

#include "platform/base/LastError.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <gtest/gtest.h>

namespace {

// The test program lives in bin, the program folder that holds SysModule.so (tools/sys-peer).
using Answer = int (*)();

TEST(LibraryTest, LoadsByTheDllNameInAnyCase) {
    for (const char* name : {"SysModule.dll", "SYSMODULE.DLL", "sysmodule", "SysModule.so"}) {
        HMODULE module = LoadLibrary(name);
        ASSERT_NE(module, nullptr) << name;
        auto answer = ProcAddressAs<Answer>(module, "SysModuleAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        char path[MAX_PATH];
        DWORD length = GetModuleFileName(module, path, MAX_PATH);
        EXPECT_EQ(std::string(path, length),
                  platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/SysModule.so"));
        EXPECT_EQ(GetModuleHandle("SysModule.dll"), module);
        EXPECT_TRUE(FreeLibrary(module));
    }
    // By absolute path, in the folder named.
    std::string absolute = platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/SYSMODULE.dll");
    HMODULE module = LoadLibrary(absolute.c_str());
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
}

TEST(LibraryTest, MissingFileMissingExportAndFolderNamesFail) {
    EXPECT_EQ(LoadLibrary("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibrary(""), nullptr);

    HMODULE module = LoadLibrary("SysModule.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(UINT_PTR{1})), nullptr);
    FreeLibrary(module);

    // A relative name with a folder is refused, even when the file exists there.
    for (const char* name :
         {"..\\bin\\SysModule.dll", ".\\SysModule.dll", "sub/SysModule.dll", "bin\\SysModule"}) {
        EXPECT_EQ(LoadLibrary(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << name;
    }
}

TEST(LibraryTest, ProgramFileNameAndBufferLimits) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileName(nullptr, path, MAX_PATH);
    EXPECT_EQ(std::string(path, length), platform::ProgramFilePath());
    EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandle(nullptr));
    char small[4];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof(small)), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[3], '\0');
}

} // namespace
