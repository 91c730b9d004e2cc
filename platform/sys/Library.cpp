#include "platform/sys/Library.h"

#include "platform/base/LastError.h"
#include "platform/base/WinString.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/ProcessFileLookup.h"

#include <dlfcn.h>
#include <link.h>
#include <optional>
#include <set>
#include <string>

namespace {

std::optional<std::string> FindLibrary(std::string_view name) {
    return platform::FindWindowsFile(name, platform::kLibraryFile, {platform::ProgramFolder()});
}

void* MainProgram() {
    static void* self = ::dlopen(nullptr, RTLD_NOW);
    return self;
}

// The Linux path of a loaded module's file; empty for the program itself.
std::string ModulePath(HMODULE module) {
    link_map* map = nullptr;
    if (module == nullptr || module == MainProgram() || ::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 ||
        map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return map->l_name;
}

// The files of the objects loaded now (the program itself has no name and is left out).
std::set<std::string> LoadedObjects() {
    std::set<std::string> names;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            }
            return 0;
        },
        &names);
    return names;
}

// The objects of `names` that carry thread-local storage.
std::set<std::string> WithThreadLocals(const std::set<std::string>& names) {
    struct Search {
        const std::set<std::string>* names;
        std::set<std::string> found;
    } search{&names, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            if (info->dlpi_name == nullptr || search->names->count(info->dlpi_name) == 0) {
                return 0;
            }
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_TLS) {
                    search->found.insert(info->dlpi_name);
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

// A module may bring in libraries of the system that keep thread-local storage (the TLS and
// Kerberos libraries under an HTTP client, the journal's under the sound library). Those stay for
// the life of the process once loaded: freeing them with the module leaves every thread that used
// them holding a record of storage that is gone, which the C library and the leak checker's thread
// scan then read; and their own set-up (a TLS library's global state) is meant to be made once.
// The module itself still goes when it is freed.
void KeepThreadLocalLibraries(const std::set<std::string>& before, const std::string& module) {
    std::set<std::string> brought;
    for (const std::string& name : LoadedObjects()) {
        if (before.count(name) == 0 && name != module) {
            brought.insert(name);
        }
    }
    for (const std::string& name : WithThreadLocals(brought)) {
        // NOLOAD: only marks the object already loaded; the reference is never given back.
        (void)::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    std::string_view name = fileName ? fileName : "";
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (platform::HasFolder(name) && !platform::IsAbsoluteWindowsPath(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    auto path = FindLibrary(name);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The path is absolute (the program folder is), so dlopen never searches.
    const std::set<std::string> before = LoadedObjects();
    void* handle = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    KeepThreadLocalLibraries(before, ModulePath(static_cast<HMODULE>(handle)));
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // A name below 0x10000 is an ordinal, which shared objects do not have.
    if (module == nullptr || reinterpret_cast<UINT_PTR>(procName) < 0x10000) {
        SetLastError(module == nullptr ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(module, procName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr || module == MainProgram() || ::dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) {
        return static_cast<HMODULE>(MainProgram());
    }
    std::string_view name = moduleName;
    if (platform::HasFolder(name) && !platform::IsAbsoluteWindowsPath(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    auto path = FindLibrary(name);
    void* handle = path ? ::dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (handle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The handle counts as no reference of its own, as on the original platform.
    ::dlclose(handle);
    return static_cast<HMODULE>(handle);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string linuxPath = ModulePath(module);
    std::string path = linuxPath.empty() ? platform::ProgramFilePath() : platform::ToWindowsPath(linuxPath);
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    lstrcpynA(fileName, path.c_str(), static_cast<int>(size));
    if (path.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
