// INI files as CIni reads them (the level and game settings files a damaged install or an edit
// may have left): the file read whole, then looked up by the names its own lines hold and by a
// few fixed ones. A value never runs past its stops, and the number is the text's.

#include "lobby/core/options/Ini.h"
#include "platform/sys/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The file each input is written to (one name for the run).
const std::string& FilePath() {
    static const std::string path = "/tmp/zb-fuzz-ini-" + std::to_string(::getpid()) + ".ini";
    return path;
}

// Names to look up: the start of each line up to its first '=', ']' or line end, taken after a
// leading '['. A loose cut, on purpose: near-misses are as good to look up as the names.
std::vector<std::string> NamesIn(const std::string& text) {
    std::vector<std::string> names = {"", "Fuzz", "Key"};
    std::size_t at = 0;
    while (at < text.size() && names.size() < 64) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::size_t start = at < end && text[at] == '[' ? at + 1 : at;
        const std::size_t stop = std::min(text.find_first_of("=]\r", start), end);
        names.push_back(text.substr(start, stop - start));
        at = end + 1;
    }
    return names;
}

void Check(const CIni& ini, const std::string& section, const std::string& key) {
    char* value = ini.GetString(section.c_str(), key.c_str());
    int number = -1;
    const BOOL found = ini.GetInt(section.c_str(), key.c_str(), number);
    if ((value != nullptr) != (found != FALSE)) {
        __builtin_trap(); // the text and the number disagree on whether the key is there
    }
    if (value != nullptr) {
        if (std::strpbrk(value, "\t\r\n;]") != nullptr || number != std::atoi(value)) {
            __builtin_trap(); // a value past its stops, or a number that is not the text's
        }
        delete[] value;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    CIni ini;
    const BOOL opened = ini.Open(platform::ToWindowsPath(FilePath()).c_str());
    ::unlink(FilePath().c_str()); // read whole at the opening
    if (!opened && !text.empty()) {
        __builtin_trap(); // a file with bytes in it that does not open
    }
    const std::vector<std::string> names = NamesIn(text);
    for (const std::string& section : names) {
        for (std::size_t k = 0; k < names.size() && k < 16; ++k) {
            Check(ini, section, names[k]);
        }
    }
    return 0;
}
