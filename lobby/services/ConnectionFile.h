#pragma once
// The bytes of "UserConnection.REC": reading a file's content into whole records, with what is
// wrong with it, and building a file from the store's entries.

#include "lobby/services/ConnectionRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace connection_file {

enum class ReadState {
    Read,     // a sound file: every record read
    Damaged,  // too short for its header, a wrong version, or a header length that is not the size
    Mismatch, // the size is not the header's count of records: rejected without a word
};

struct ReadResult {
    ReadState state = ReadState::Read;
    // Read: the file's records in file order. Damaged: every whole record after the header that
    // names a user, which a repair keeps. Mismatch: none. Texts end inside their fields.
    std::vector<tagPlayerInfoStorage> records;
};

ReadResult Parse(std::string_view bytes);
// Header (version 1, the length, the save time, the count) followed by the entries in order.
std::string Build(const std::vector<const tagPlayerInfoStorage*>& entries, const SYSTEMTIME& saveTime);

} // namespace connection_file
