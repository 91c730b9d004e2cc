#include "platform/sys/Library.h"

#include "platform/base/LastError.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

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

// A library with thread-local storage that a module brought in stays once the module is freed:
// the threads that used it keep records of its storage. The module itself goes.
TEST(LibraryTest, AModuleGoesButALibraryWithThreadLocalsItBroughtStays) {
    const std::string library = std::string(ZB_BIN_DIR) + "/libsys_thread_locals.so";
    const std::string file = std::string(ZB_BIN_DIR) + "/SysTlsModule.so";
    ASSERT_EQ(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the module";
    HMODULE module = LoadLibrary("SysTlsModule.dll");
    ASSERT_NE(module, nullptr);
    auto count = ProcAddressAs<Answer>(module, "SysTlsModuleCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed";
    void* kept = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(kept, nullptr);
    dlclose(kept); // the reference NOLOAD gave
    // Loaded again, the module finds the library as this thread left it.
    module = LoadLibrary("SysTlsModule.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ProcAddressAs<Answer>(module, "SysTlsModuleCount")(), 2);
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
