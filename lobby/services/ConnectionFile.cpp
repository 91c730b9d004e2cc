/*
 * Converts between the bytes of the marked-players file and its fixed-size records, and between a
 * relation byte and its list text. Parse checks the header first and then takes the records as
 * counted, salvages what is there or returns none. Build writes the same layout back from the
 * store's entries. Nothing here touches the disk; the caller does the reading and saving.
 */
#include "lobby/services/ConnectionFile.h"

#include <cstring>

namespace connection_file {

namespace {

constexpr size_t kHeadSize = sizeof(tagConnectionFileHead);
constexpr size_t kRecordSize = sizeof(tagPlayerInfoStorage);

tagPlayerInfoStorage RecordAt(std::string_view bytes, size_t offset) {
    // The last byte of both texts is forced to zero, so a field filled to its end still ends
    // inside the record. The caller must make sure that a whole record follows the offset.
    tagPlayerInfoStorage record{};
    std::memcpy(&record, bytes.data() + offset, kRecordSize);
    record.szUserName[sizeof(record.szUserName) - 1] = 0;
    record.szNote[sizeof(record.szNote) - 1] = 0;
    return record;
}

// The whole records after the header that name a user, whatever the header says.
std::vector<tagPlayerInfoStorage> Salvage(std::string_view bytes) {
    std::vector<tagPlayerInfoStorage> records;
    // A trailing piece shorter than a record is dropped: 700 bytes hold 28 of header, two records
    // up to 628, and 72 that are ignored.
    for (size_t at = kHeadSize; bytes.size() >= kHeadSize && at + kRecordSize <= bytes.size();
         at += kRecordSize) {
        tagPlayerInfoStorage record = RecordAt(bytes, at);
        if (record.dwUserID != 0) {
            records.push_back(record);
        }
    }
    return records;
}

} // namespace

ReadResult Parse(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() < kHeadSize) {
        result.state = ReadState::Damaged;
        return result;
    }
    tagConnectionFileHead head{};
    std::memcpy(&head, bytes.data(), kHeadSize);
    if (head.dwVersion != CONNECTION_FILE_VERSION || head.dwFileLength != static_cast<DWORD>(bytes.size())) {
        result.state = ReadState::Damaged;
        result.records = Salvage(bytes);
        return result;
    }
    // The header's length already agrees with the real size, so this catches a wrong count: 628
    // bytes with a count of 3 would need 928, and the loop below would read past the end.
    if (bytes.size() != head.wCount * kRecordSize + kHeadSize) {
        result.state = ReadState::Mismatch;
        return result;
    }
    result.records.reserve(head.wCount);
    for (size_t i = 0; i < head.wCount; ++i) {
        result.records.push_back(RecordAt(bytes, kHeadSize + i * kRecordSize));
    }
    return result;
}

std::string Build(const std::vector<const tagPlayerInfoStorage*>& entries, const SYSTEMTIME& saveTime) {
    tagConnectionFileHead head{};
    head.dwVersion = CONNECTION_FILE_VERSION;
    head.dwFileLength = static_cast<DWORD>(entries.size() * kRecordSize + kHeadSize);
    head.SaveTime = saveTime;
    // The count is cut to 16 bits, so callers must keep to CONNECTION_MAX_ENTRIES: 65536 entries
    // would be stored as 0, which Parse answers with Mismatch.
    head.wCount = static_cast<WORD>(entries.size());
    std::string bytes(reinterpret_cast<const char*>(&head), kHeadSize);
    bytes.reserve(head.dwFileLength);
    for (const tagPlayerInfoStorage* entry : entries) {
        bytes.append(reinterpret_cast<const char*>(entry), kRecordSize);
    }
    return bytes;
}

} // namespace connection_file

LPCSTR RelationText(BYTE relation) {
    switch (relation) {
    case RELATION_MARKED:
        return "标注玩家";
    case RELATION_DETEST:
        return "不受欢迎";
    default:
        return "普通关系";
    }
}

// Null and unknown texts give the normal relation.
BYTE RelationFromText(LPCSTR text) {
    if (text != nullptr && std::strcmp(text, "标注玩家") == 0) {
        return RELATION_MARKED;
    }
    if (text != nullptr && std::strcmp(text, "不受欢迎") == 0) {
        return RELATION_DETEST;
    }
    return RELATION_NORMAL;
}
