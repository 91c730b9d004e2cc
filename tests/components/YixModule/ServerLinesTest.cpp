// The IM stand-in cuts the server's stream into lines however it arrives, and a line that never
// ends keeps at most the limit in memory and is dropped, the lines after it taken as they come.

#include "components/YixModule/ServerLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Cut(const std::vector<std::string>& chunks, CServerLines& lines) {
    std::vector<std::string> got;
    for (const std::string& chunk : chunks) {
        lines.Take(chunk, [&](const std::string& line) { got.push_back(line); });
    }
    return got;
}

TEST(ServerLines, WholeLinesHoweverTheStreamIsCut) {
    const struct {
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    } cases[] = {
        {{"CHAT 5 hi\n"}, {"CHAT 5 hi"}},
        {{"CHAT 5 ", "hi\nONLINE 6 1", "\n"}, {"CHAT 5 hi", "ONLINE 6 1"}},
        {{"\n\nLISTEND\n"}, {"", "", "LISTEND"}},
        {{"FRIEND 7 1 a\nCHAT 7 unfinished"}, {"FRIEND 7 1 a"}},
        {{std::string(CServerLines::kMaxLine, 'x') + "\n"}, {std::string(CServerLines::kMaxLine, 'x')}},
    };
    for (const auto& c : cases) {
        CServerLines lines;
        EXPECT_EQ(Cut(c.chunks, lines), c.lines) << c.chunks.front();
    }
}

TEST(ServerLines, ALineWithoutEndIsBoundedAndDropped) {
    CServerLines lines;
    std::vector<std::string> got;
    const std::string chunk(512, 'y');
    for (int i = 0; i < 4000; ++i) { // 2 MB without a newline
        lines.Take(chunk, [&](const std::string& line) { got.push_back(line); });
        ASSERT_LE(lines.PendingSize(), CServerLines::kMaxLine);
    }
    lines.Take("still the long line\nCHAT 5 after\n", [&](const std::string& line) { got.push_back(line); });
    EXPECT_EQ(got, std::vector<std::string>{"CHAT 5 after"});
    EXPECT_EQ(lines.PendingSize(), 0u);
}

} // namespace
