/*
 * Reads and writes settings files of sections, keys and values, with ProfileFile doing the parsing
 * and editing. Readers load the file afresh through Load and copy the result out with CopyValue or
 * CopyList, without taking the folder lock. Writers go through Modify, which locks, reads, edits
 * and replaces the file in one pass. Structures are stored as hexadecimal text through the same
 * string functions, with a check byte at the end.
 */
#include "platform/sys/Profile.h"

#include "platform/base/Gbk.h"
#include "platform/base/Hex.h"
#include "platform/base/LastError.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"
#include "platform/sys/ProfileFile.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace {

using platform::ProfileFile;

// The file's text, or none (with the last error set) when it cannot be read.
std::optional<ProfileFile> Load(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    std::string content;
    if (!platform::ReadWholeFile(platform::ResolvePath(fileName), content)) {
        return std::nullopt;
    }
    return ProfileFile(std::move(content));
}

DWORD CopyValue(std::string_view text, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    return static_cast<DWORD>(platform::CopyGbk(buffer, size, text));
}

// Zero-ended strings and one more zero. A list that does not fit is cut (at a character boundary)
// and ended with two zeros, and the result is size - 2, which tells the caller it was cut.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    // With "ab" and "c" the flat text is 5 bytes, so a buffer of 6 holds it all and the result is
    // 5. A buffer of 5 keeps at most 3 bytes, ends in two zeros and gives 3.
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string flat;
    for (const std::string& item : items) {
        flat.append(item).push_back('\0');
    }
    if (flat.size() + 1 <= size) {
        std::memcpy(buffer, flat.data(), flat.size());
        buffer[flat.size()] = '\0';
        // An empty list has no item whose own zero would come first, so the second zero is added
        // here when there is room.
        if (flat.empty() && size > 1) {
            buffer[1] = '\0';
        }
        return static_cast<DWORD>(flat.empty() ? 0 : flat.size());
    }
    // One byte cannot hold the two closing zeros, and size - 2 would wrap around.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t keep = platform::GbkPrefixLength(flat, size - 2);
    std::memcpy(buffer, flat.data(), keep);
    // The cut may keep fewer than size - 2 bytes to spare a double-byte character; clearing the
    // whole remainder leaves no old bytes before the end.
    std::memset(buffer + keep, 0, size - keep);
    return size - 2;
}

// Cut at the first line break: the rest would start a line of its own.
std::string_view OneLine(LPCSTR text) {
    // "a\r\nb" becomes "a"; without a break the whole text is kept. The view points into the
    // caller's text and must not outlive it.
    std::string_view view(text);
    return view.substr(0, view.find_first_of("\r\n"));
}

// Applies `edit` to the file under the folder lock and writes it back when it changed. A missing
// file is an empty one, written only when `create` and the edit changed it.
template <typename Edit> BOOL Modify(LPCSTR fileName, bool create, Edit edit) {
    if (fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = platform::ResolvePath(fileName);
    // Taken before the read, so that two writers using Modify cannot both start from the same old
    // content and lose one of the changes.
    platform::FolderLock lock(path);
    if (!lock.Check()) {
        return FALSE;
    }
    std::string content;
    if (!platform::ReadWholeFile(path, content)) {
        // Only a missing file may pass for an empty one. Going on after another read error would
        // replace existing settings with just the new entry.
        if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND) {
            return FALSE;
        }
        // A deletion from a file that does not exist has nothing left to do and counts as success.
        if (!create) {
            return TRUE;
        }
    }
    ProfileFile file(std::move(content));
    if (!edit(file)) {
        return TRUE;
    }
    return platform::WriteFileAtomically(path, file.Content());
}

// The check byte of a structure: the low byte of the sum of its bytes.
BYTE Checksum(std::string_view bytes) {
    // The sum wraps at 256: the bytes FF and 02 give 01.
    BYTE sum = 0;
    for (char c : bytes) {
        sum = static_cast<BYTE>(sum + static_cast<BYTE>(c));
    }
    return sum;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    // A file that cannot be loaded is not a failure here: lists come out empty and a single value
    // falls back to the default.
    std::optional<ProfileFile> file = Load(fileName);
    if (section == nullptr) {
        return CopyList(file ? file->SectionNames() : std::vector<std::string>{}, buffer, size);
    }
    if (key == nullptr) {
        return CopyList(file ? file->KeyNames(section) : std::vector<std::string>{}, buffer, size);
    }
    std::optional<std::string> value = file ? file->Value(section, key) : std::nullopt;
    if (value) {
        // The returned length cannot tell a stored value from the default; the last error can,
        // being ERROR_FILE_NOT_FOUND for the default.
        SetLastError(ERROR_SUCCESS);
        return CopyValue(*value, buffer, size);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    std::string_view fallback(defaultValue ? defaultValue : "");
    // Trailing spaces of the default are dropped. For a default of spaces only, the search gives
    // npos, and npos + 1 is 0, so the text becomes empty.
    return CopyValue(fallback.substr(0, fallback.find_last_not_of(' ') + 1), buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (section == nullptr || key == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    std::optional<ProfileFile> file = Load(fileName);
    std::optional<std::string> value = file ? file->Value(section, key) : std::nullopt;
    // A key that is present but empty also gives the default, whereas text without leading digits,
    // such as "abc", gives 0.
    if (!value || value->empty()) {
        return static_cast<UINT>(defaultValue);
    }
    std::string_view digits(*value);
    bool negative = !digits.empty() && digits.front() == '-';
    if (negative || (!digits.empty() && digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    UINT number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            break;
        }
        // Unsigned arithmetic wraps on overflow instead of stopping at the largest value.
        number = number * 10 + static_cast<UINT>(c - '0');
    }
    // "-12abc" stops at the "a" and gives 4294967284, which reads as -12 once the caller converts
    // it to INT.
    return negative ? 0u - number : number;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    std::optional<ProfileFile> file = Load(fileName);
    return CopyList(file && section ? file->SectionLines(section) : std::vector<std::string>{}, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
    // A null section is what selects the list of section names.
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (section == nullptr) {
        // With everything null this flushes the cache, and there is none; otherwise it is a fault.
        if (key == nullptr && value == nullptr) {
            return TRUE;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Names are cut as well as the value, since a line break in any of them would add a line to
    // the file.
    std::string_view sectionName = OneLine(section);
    if (key == nullptr) {
        // The null arguments choose the action: no key deletes the section, no value deletes the
        // key. Neither deletion creates a file.
        return Modify(fileName, false, [&](ProfileFile& file) { return file.DeleteSection(sectionName); });
    }
    std::string_view keyName = OneLine(key);
    if (value == nullptr) {
        return Modify(fileName, false,
                      [&](ProfileFile& file) { return file.DeleteKey(sectionName, keyName); });
    }
    std::string_view text = OneLine(value);
    return Modify(fileName, true,
                  [&](ProfileFile& file) { return file.SetValue(sectionName, keyName, text); });
}

BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR fileName) {
    // Null data becomes a null value, so this deletes the key, or the whole section when the key
    // is null too.
    if (data == nullptr) {
        return WritePrivateProfileStringA(section, key, nullptr, fileName);
    }
    std::string_view bytes(static_cast<const char*>(data), size);
    std::string text = platform::HexEncode(bytes, platform::HexCase::Upper);
    // The bytes 01 02 are stored as "010203", the last pair being their sum.
    text += platform::HexEncode(std::string(1, static_cast<char>(Checksum(bytes))), platform::HexCase::Upper);
    return WritePrivateProfileStringA(section, key, text.c_str(), fileName);
}

BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR fileName) {
    std::optional<ProfileFile> file = Load(fileName);
    std::optional<std::string> text = file && section && key ? file->Value(section, key) : std::nullopt;
    // Two digits for each byte and two for the check byte: a structure of 2 bytes needs exactly 6.
    // The widening keeps the largest size from wrapping to 0.
    if (!text || data == nullptr || text->size() != 2 * (static_cast<std::size_t>(size) + 1)) {
        SetLastError(text ? ERROR_BAD_LENGTH : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::string bytes;
    // Decoding has to come first, as the checksum and back() read its result. The caller's
    // structure is written only after both tests pass, so a failed call leaves it untouched.
    if (!platform::HexDecode(*text, bytes) ||
        Checksum(std::string_view(bytes).substr(0, size)) != static_cast<BYTE>(bytes.back())) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::memcpy(data, bytes.data(), size);
    return TRUE;
}
