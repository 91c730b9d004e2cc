#pragma once
// The registry of one root (the current user's or the machine's) as a tree of keys with values, and
// the text it is kept in. Key and value names are compared without regard to ASCII case and keep
// the case they were created with.
//
// The text: a header line per key, "[Software\\Mossgate\\Share]", then its values, one a line:
// "\"Path\"=sz:\\opt\\zebulo\\", "@=dword:00000005" (@ is the unnamed value) or "\"Raw\"=hex(3):01ab".
// Bytes below 0x20, 0x7F and the bytes % " [ ] = \\ inside a name or a text are written %XX. Lines
// that do not parse are left out, so a damaged file loses only what is damaged; the registry keeps
// the damaged text beside the store before it first writes over it.

#include "platform/base/Types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    DWORD type;
    std::string data; // the bytes; for REG_SZ the text without its terminating zero
};

class RegistryStore {
public:
    using Path = std::vector<std::string>;

    RegistryStore();
    ~RegistryStore();
    RegistryStore(RegistryStore&&) noexcept;
    RegistryStore& operator=(RegistryStore&&) noexcept;

    // `damaged`, when given, tells whether any line was left out.
    static RegistryStore Parse(std::string_view text, bool* damaged = nullptr);
    std::string Serialize() const;

    // The root (an empty path) always exists.
    bool KeyExists(const Path& path) const;
    // Creates the key and the keys above it; returns whether it was new.
    bool CreateKey(const Path& path);
    // Deletes a key with all its sub-keys; returns whether it existed. The root is never deleted.
    bool DeleteKey(const Path& path);

    const RegistryValue* FindValue(const Path& path, std::string_view name) const;
    // The key must exist; returns false otherwise.
    bool SetValue(const Path& path, std::string_view name, RegistryValue value);
    bool DeleteValue(const Path& path, std::string_view name);

private:
    struct Key;
    struct NoCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Children = std::map<std::string, std::unique_ptr<Key>, NoCaseLess>;
    using Values = std::map<std::string, RegistryValue, NoCaseLess>;
    struct Key {
        Children children;
        Values values;
    };

    const Key* Find(const Path& path) const;
    Key* Find(const Path& path);
    static void SerializeKey(const Key& key, const std::string& header, std::string& out);

    std::unique_ptr<Key> m_root;
};

} // namespace platform
