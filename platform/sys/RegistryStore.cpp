/*
 * Holds a registry root as a tree of keys in memory and turns it into line-based text and back.
 * Parse lets a header line choose or create a key and adds the value lines below it to that key;
 * Serialize walks the tree from m_root to write that form. Escape and Unescape keep names and text
 * apart from the syntax, so they must change together. Lookups and edits follow a Path down from
 * the root and change only memory: a caller must store Serialize's text to keep an edit.
 */
#include "platform/sys/RegistryStore.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/Hex.h"

#include <cstdlib>

namespace platform {
namespace {

// These must agree with REG_SZ and REG_DWORD in Registry.h, which is not included here. Other
// types, REG_EXPAND_SZ among them, are written as hex(N).
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegDword = 4;

// Covers the marks that Parse and ParseHeader search for, and control bytes, so that a line break
// in a value can't split its line. The test is per byte: a double-byte character ending in 0x5C
// gets that byte written as %5C, and Unescape restores it.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '"' || c == '[' || c == ']' || c == '=' || c == '\\';
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (NeedsEscape(static_cast<unsigned char>(c))) {
            out += FormatString("%%%02X", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow: "%41" has size 3 and gives 'A', while "%4" fails. A failure
        // leaves `out` partly filled.
        if (i + 2 >= text.size()) {
            return false;
        }
        int high = HexDigitValue(text[i + 1]);
        int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// "sz:text", "dword:0000002a" or "hex(N):0a0b".
bool ParseData(std::string_view text, RegistryValue& value) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string_view kind = text.substr(0, colon);
    std::string_view data = text.substr(colon + 1);
    if (kind == "sz") {
        value.type = kRegSz;
        return Unescape(data, value.data);
    }
    if (kind == "dword") {
        std::string bytes;
        if (data.size() != 8 || !HexDecode(data, bytes)) {
            return false;
        }
        value.type = kRegDword;
        value.data = {bytes[3], bytes[2], bytes[1], bytes[0]}; // little-endian, as the value is in memory
        return true;
    }
    // For "hex(3)" the size is 6, so the number is the 6 - 5 = 1 character at index 4.
    if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
        std::string number(kind.substr(4, kind.size() - 5));
        char* end = nullptr;
        unsigned long type = std::strtoul(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0') {
            return false;
        }
        value.type = static_cast<DWORD>(type);
        return HexDecode(data, value.data);
    }
    return false;
}

std::string FormatData(const RegistryValue& value) {
    if (value.type == kRegSz) {
        return "sz:" + Escape(value.data);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(value.data.data());
    // A REG_DWORD of any other length doesn't fit the eight digits and is written as hex(4)
    // instead.
    if (value.type == kRegDword && value.data.size() == 4) {
        return FormatString("dword:%02x%02x%02x%02x", bytes[3], bytes[2], bytes[1], bytes[0]);
    }
    return FormatString("hex(%u):", value.type) + HexEncode(value.data);
}

// A header's key path: components separated by '\\' (escaped inside a component).
bool ParseHeader(std::string_view text, RegistryStore::Path& path) {
    path.clear();
    std::size_t start = 0;
    // "A\B" gives the pieces 0 to 1 and 2 to 3, then start is 4 and the loop ends. Empty pieces,
    // as after a trailing separator, are dropped.
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string component;
        if (!Unescape(text.substr(start, end - start), component)) {
            return false;
        }
        if (!component.empty()) {
            path.push_back(std::move(component));
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool RegistryStore::NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    return GbkCompareNoCase(a, b) < 0;
}

// The root exists from the start, so Find has a key to return for an empty path. A moved-from
// store has lost it: only destroy it or assign to it.
RegistryStore::RegistryStore() : m_root(std::make_unique<Key>()) {}
RegistryStore::~RegistryStore() = default;
RegistryStore::RegistryStore(RegistryStore&&) noexcept = default;
RegistryStore& RegistryStore::operator=(RegistryStore&&) noexcept = default;

RegistryStore RegistryStore::Parse(std::string_view text, bool* damaged) {
    RegistryStore store;
    bool lost = false;
    Key* current = nullptr; // values before the first header, or under a bad one, are dropped
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t lf = text.find('\n', begin);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::string_view line = text.substr(begin, (lf == std::string_view::npos ? text.size() : lf) - begin);
        begin = next;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            Path path;
            // Cleared first, or the values below a bad header would land in the key of the header
            // before it.
            current = nullptr;
            if (line.back() == ']' && ParseHeader(line.substr(1, line.size() - 2), path)) {
                // Creating first means that Find can't return null. A repeated header leads to the
                // same key, where a later value replaces an earlier one of the same name.
                store.CreateKey(path);
                current = store.Find(path);
            } else {
                lost = true;
            }
            continue;
        }
        if (current == nullptr) {
            lost = true;
            continue;
        }
        std::string name;
        std::string_view rest;
        if (line.substr(0, 2) == "@=") {
            rest = line.substr(2);
        } else if (line.front() == '"') {
            // A quote inside a name is written as %22, so the next quote closes it. In
            // "Width"=dword:0000002a it is at 6, the '=' at 7 and the data starts at 8.
            std::size_t close = line.find('"', 1);
            if (close == std::string_view::npos || line.substr(close + 1, 1) != "=" ||
                !Unescape(line.substr(1, close - 1), name)) {
                lost = true;
                continue;
            }
            rest = line.substr(close + 2);
        } else {
            lost = true;
            continue;
        }
        // Fresh for each line, because ParseData may set the type and then fail.
        RegistryValue value{};
        if (ParseData(rest, value)) {
            current->values.insert_or_assign(std::move(name), std::move(value));
        } else {
            lost = true;
        }
    }
    if (damaged != nullptr) {
        *damaged = lost;
    }
    return store;
}

// Each key below the root gets a header with its full path, parents first, even without values, so
// that empty keys survive a round trip: A with a child B gives [A], then [A\B].
void RegistryStore::SerializeKey(const Key& key, const std::string& header, std::string& out) {
    if (!header.empty()) {
        out += "[" + header + "]\n";
        for (const auto& [name, value] : key.values) {
            out += (name.empty() ? std::string("@") : "\"" + Escape(name) + "\"") + "=" + FormatData(value) +
                   "\n";
        }
    }
    for (const auto& [name, child] : key.children) {
        SerializeKey(*child, header.empty() ? Escape(name) : header + "\\" + Escape(name), out);
    }
}

std::string RegistryStore::Serialize() const {
    std::string out = "; The registry of this root, kept by the platform layer.\n";
    SerializeKey(*m_root, "", out);
    return out;
}

const RegistryStore::Key* RegistryStore::Find(const Path& path) const {
    const Key* key = m_root.get();
    for (const std::string& component : path) {
        auto it = key->children.find(component);
        if (it == key->children.end()) {
            return nullptr;
        }
        key = it->second.get();
    }
    return key;
}

RegistryStore::Key* RegistryStore::Find(const Path& path) {
    return const_cast<Key*>(static_cast<const RegistryStore*>(this)->Find(path));
}

bool RegistryStore::KeyExists(const Path& path) const {
    return Find(path) != nullptr;
}

bool RegistryStore::CreateKey(const Path& path) {
    Key* key = m_root.get();
    bool created = false;
    for (const std::string& component : path) {
        // A key already there keeps its contents and spelling. With A present, the path A, B adds
        // only B and returns true.
        auto [it, inserted] = key->children.try_emplace(component, nullptr);
        if (inserted) {
            it->second = std::make_unique<Key>();
            created = true;
        }
        key = it->second.get();
    }
    return created;
}

bool RegistryStore::DeleteKey(const Path& path) {
    if (path.empty()) {
        return false;
    }
    // The parent owns the child, so erasing its entry frees the whole subtree. The root has no
    // parent, hence the refusal of an empty path above.
    Key* parent = Find(Path(path.begin(), path.end() - 1));
    return parent != nullptr && parent->children.erase(path.back()) > 0;
}

const RegistryValue* RegistryStore::FindValue(const Path& path, std::string_view name) const {
    const Key* key = Find(path);
    if (key == nullptr) {
        return nullptr;
    }
    auto it = key->values.find(name);
    // The pointer leads into the store and lasts only until the value, its key or the store goes.
    return it == key->values.end() ? nullptr : &it->second;
}

// A missing key is not created. Setting an equal value also returns true, so EditStore writes the
// file then too.
bool RegistryStore::SetValue(const Path& path, std::string_view name, RegistryValue value) {
    Key* key = Find(path);
    if (key == nullptr) {
        return false;
    }
    auto it = key->values.find(name);
    if (it == key->values.end()) {
        key->values.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return true;
}

bool RegistryStore::DeleteValue(const Path& path, std::string_view name) {
    Key* key = Find(path);
    if (key == nullptr) {
        return false;
    }
    auto it = key->values.find(name);
    if (it == key->values.end()) {
        // On false EditStore leaves the file alone, and RegDeleteValueA returns
        // ERROR_FILE_NOT_FOUND.
        return false;
    }
    key->values.erase(it);
    return true;
}

} // namespace platform
