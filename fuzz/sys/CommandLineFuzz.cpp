// Command lines: any bytes split by the original platform's rules without a read past the text,
// and any arguments (the input cut at NUL bytes) quoted, joined and split back unchanged.

#include "platform/sys/ProcessCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // An exact copy on the heap, so that a read past the line shows.
    const std::string line(bytes);
    platform::SplitCommandLine(line);

    std::vector<std::string> arguments;
    std::size_t begin = 0;
    for (std::size_t end = 0; end <= bytes.size(); ++end) {
        if (end == bytes.size() || bytes[end] == '\0') {
            arguments.emplace_back(bytes.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    std::string joined = "prog";
    for (const std::string& argument : arguments) {
        joined += ' ' + platform::QuoteCommandLineArgument(argument);
    }
    const std::vector<std::string> split = platform::SplitCommandLine(joined);
    if (std::vector<std::string>(split.begin() + 1, split.end()) != arguments) {
        __builtin_trap(); // quoting is not the inverse of splitting for these arguments
    }
    return 0;
}
