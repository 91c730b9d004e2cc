#include "platform/sys/Registry.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/RegistryStore.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

using platform::RegistryStore;
using Path = RegistryStore::Path;

enum class Root { CurrentUser, LocalMachine };

struct OpenKey {
    Root root = Root::CurrentUser;
    Path path;
    REGSAM access = 0;
};

// The keys open in this process, by handle number.
class OpenKeys {
public:
    HKEY Add(OpenKey key) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_next += 4;
        if (m_next >= 0x80000000u) {
            m_next = 0x1000;
        }
        while (m_keys.count(m_next) != 0) {
            m_next += 4;
        }
        m_keys.emplace(m_next, std::move(key));
        return DwordToHandle<HKEY>(m_next);
    }
    std::optional<OpenKey> Get(HKEY handle) const {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_keys.find(HandleToDword(handle));
        return it == m_keys.end() ? std::nullopt : std::optional<OpenKey>(it->second);
    }
    bool Remove(HKEY handle) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_keys.erase(HandleToDword(handle)) > 0;
    }

private:
    mutable std::mutex m_lock;
    std::map<DWORD, OpenKey> m_keys;
    DWORD m_next = 0x1000;
};

OpenKeys& Keys() {
    static OpenKeys keys;
    return keys;
}

// A predefined root or an open key; none for anything else.
std::optional<OpenKey> Lookup(HKEY handle) {
    if (handle == HKEY_CURRENT_USER) {
        return OpenKey{Root::CurrentUser, {}, KEY_ALL_ACCESS};
    }
    if (handle == HKEY_LOCAL_MACHINE) {
        return OpenKey{Root::LocalMachine, {}, KEY_ALL_ACCESS};
    }
    return Keys().Get(handle);
}

// Both roots are kept in the user data folder: the program folder is read-only to the programs,
// so that one install serves every user of the machine, and what the system's code writes under
// HKEY_LOCAL_MACHINE is this user's view of the machine.
std::string StoreFile(Root root) {
    const char* name = root == Root::CurrentUser ? "\\Registry.txt" : "\\MachineRegistry.txt";
    return platform::ResolvePath(platform::UserDataFolder() + name);
}

// The machine store the install brings (or an older version wrote) in the program folder: read
// while the user has no machine store of his own, and the start of his own at its first write.
std::string InstalledMachineFile() {
    return platform::ResolvePath(platform::ProgramFolder() + "\\Registry.txt");
}

// The text of a store file into `text`: FALSE with `error` set when it exists but cannot be read.
bool ReadStoreText(const std::string& file, std::string& text, LONG& error, bool& found) {
    found = platform::ReadWholeFile(file, text);
    if (!found) {
        DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND) {
            error = static_cast<LONG>(err);
            return false;
        }
    }
    return true;
}

// The store of a root; a missing file is an empty store (the machine root's, the installed one).
// `damagedText` (when given) receives the file's text if some of its lines did not parse, and stays
// empty otherwise.
std::optional<RegistryStore> LoadStore(Root root, const std::string& file, LONG& error,
                                       std::string* damagedText = nullptr) {
    std::string text;
    bool found = false;
    if (!ReadStoreText(file, text, error, found)) {
        return std::nullopt;
    }
    if (!found && root == Root::LocalMachine && !ReadStoreText(InstalledMachineFile(), text, error, found)) {
        return std::nullopt;
    }
    bool damaged = false;
    RegistryStore store = RegistryStore::Parse(text, &damaged);
    if (damaged && damagedText != nullptr) {
        *damagedText = std::move(text);
    }
    return store;
}

// What a write would drop of a damaged store goes to "<store>.damaged" first (the latest damage
// replacing an older copy), so that a hand or a tool can still recover it.
bool KeepDamagedText(const std::string& file, const std::string& text) {
    return text.empty() || platform::WriteFileAtomically(file + ".damaged", text);
}

// A sub-key split at '\\' outside double-byte characters; doubled and trailing separators are
// harmless, a leading one is a bad path.
std::optional<Path> SplitSubKey(LPCSTR subKey) {
    Path path;
    if (subKey == nullptr) {
        return path;
    }
    std::string_view text(subKey);
    if (!text.empty() && text.front() == '\\') {
        return std::nullopt;
    }
    std::string component;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            component += text.substr(i, 2);
            ++i;
        } else if (text[i] == '\\') {
            if (!component.empty()) {
                path.push_back(std::move(component));
            }
            component.clear();
        } else {
            component += text[i];
        }
    }
    if (!component.empty()) {
        path.push_back(std::move(component));
    }
    return path;
}

Path Join(const Path& base, const Path& sub) {
    Path path = base;
    path.insert(path.end(), sub.begin(), sub.end());
    return path;
}

// The key a handle and a sub-key name: ERROR_SUCCESS with the open key of the handle and the full
// path, or the error.
LONG Resolve(HKEY key, LPCSTR subKey, OpenKey& parent, Path& path) {
    std::optional<OpenKey> open = Lookup(key);
    if (!open) {
        return ERROR_INVALID_HANDLE;
    }
    std::optional<Path> sub = SplitSubKey(subKey);
    if (!sub) {
        return ERROR_BAD_PATHNAME;
    }
    parent = std::move(*open);
    path = Join(parent.path, *sub);
    return ERROR_SUCCESS;
}

REGSAM Granted(REGSAM access) {
    return (access & MAXIMUM_ALLOWED) ? KEY_ALL_ACCESS : access;
}

// Reads the root's store, runs `read` on it and returns its result.
template <typename Read> LONG WithStore(const OpenKey& key, Read read) {
    LONG error = ERROR_SUCCESS;
    std::optional<RegistryStore> store = LoadStore(key.root, StoreFile(key.root), error);
    if (!store) {
        return error;
    }
    if (!store->KeyExists(key.path)) {
        return ERROR_KEY_DELETED;
    }
    return read(static_cast<const RegistryStore&>(*store));
}

// Loads the root's store under the folder lock, runs `edit` on it and writes the store back when
// `edit` says it changed it (through `changed`).
template <typename Edit> LONG EditStore(const OpenKey& key, Edit edit) {
    std::string file = StoreFile(key.root);
    platform::FolderLock lock(file);
    if (!lock.Check()) {
        return static_cast<LONG>(GetLastError());
    }
    LONG error = ERROR_SUCCESS;
    std::string damagedText;
    std::optional<RegistryStore> store = LoadStore(key.root, file, error, &damagedText);
    if (!store) {
        return error;
    }
    if (!store->KeyExists(key.path)) {
        return ERROR_KEY_DELETED;
    }
    bool changed = false;
    LONG result = edit(*store, changed);
    if (result == ERROR_SUCCESS && changed &&
        (!KeepDamagedText(file, damagedText) || !platform::WriteFileAtomically(file, store->Serialize()))) {
        return static_cast<LONG>(GetLastError());
    }
    return result;
}

std::string_view ValueName(LPCSTR name) {
    return name ? std::string_view(name) : std::string_view();
}

} // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    if (result == nullptr || subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    OpenKey parent;
    Path path;
    if (LONG error = Resolve(key, subKey, parent, path); error != ERROR_SUCCESS) {
        return error;
    }
    bool created = false;
    LONG error = EditStore(parent, [&](RegistryStore& store, bool& changed) -> LONG {
        if (store.KeyExists(path)) {
            return ERROR_SUCCESS;
        }
        if ((parent.access & KEY_CREATE_SUB_KEY) == 0) {
            return ERROR_ACCESS_DENIED;
        }
        created = changed = store.CreateKey(path);
        return ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS) {
        return error;
    }
    *result = Keys().Add(OpenKey{parent.root, std::move(path), Granted(access)});
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    OpenKey parent;
    Path path;
    if (LONG error = Resolve(key, subKey, parent, path); error != ERROR_SUCCESS) {
        return error;
    }
    LONG error = WithStore(parent, [&](const RegistryStore& store) -> LONG {
        return store.KeyExists(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (error != ERROR_SUCCESS) {
        return error;
    }
    *result = Keys().Add(OpenKey{parent.root, std::move(path), Granted(access)});
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey ? subKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, result, nullptr);
}

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::optional<OpenKey> open = Lookup(key);
    if (!open) {
        return ERROR_INVALID_HANDLE;
    }
    if (data == nullptr && size > 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((open->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    platform::RegistryValue value{type, std::string(reinterpret_cast<const char*>(data), data ? size : 0)};
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        value.data = value.data.substr(0, value.data.find('\0'));
    }
    return EditStore(*open, [&](RegistryStore& store, bool& changed) -> LONG {
        changed = store.SetValue(open->path, ValueName(name), std::move(value));
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    std::optional<OpenKey> open = Lookup(key);
    if (!open) {
        return ERROR_INVALID_HANDLE;
    }
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if ((open->access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return WithStore(*open, [&](const RegistryStore& store) -> LONG {
        const platform::RegistryValue* value = store.FindValue(open->path, ValueName(name));
        if (value == nullptr) {
            return ERROR_FILE_NOT_FOUND;
        }
        std::string bytes = value->data;
        if (value->type == REG_SZ || value->type == REG_EXPAND_SZ) {
            bytes.push_back('\0');
        }
        if (type != nullptr) {
            *type = value->type;
        }
        if (size == nullptr) {
            return ERROR_SUCCESS;
        }
        DWORD room = *size;
        *size = static_cast<DWORD>(bytes.size());
        if (data == nullptr) {
            return ERROR_SUCCESS;
        }
        if (room < bytes.size()) {
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    std::optional<OpenKey> open = Lookup(key);
    if (!open) {
        return ERROR_INVALID_HANDLE;
    }
    if ((open->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return EditStore(*open, [&](RegistryStore& store, bool& changed) -> LONG {
        changed = store.DeleteValue(open->path, ValueName(name));
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    OpenKey parent;
    Path path;
    if (LONG error = Resolve(key, subKey, parent, path); error != ERROR_SUCCESS) {
        return error;
    }
    if (path.empty()) {
        return ERROR_ACCESS_DENIED;
    }
    return EditStore(parent, [&](RegistryStore& store, bool& changed) -> LONG {
        changed = store.DeleteKey(path);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT ||
        key == HKEY_USERS) {
        return ERROR_SUCCESS;
    }
    return Keys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
