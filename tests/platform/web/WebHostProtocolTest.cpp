// The lines between the control and its web host: any text survives the trip, broken lines are
// dropped, and a peer that never ends its line cannot make the reader grow without bound.

#include "platform/web/WebHostProtocol.h"

#include <gtest/gtest.h>

namespace {

using platform::web::DecodeHostMessage;
using platform::web::EncodeHostMessage;
using platform::web::HostLineReader;
using platform::web::HostMessage;

TEST(WebHostProtocol, AnyTextSurvivesTheTrip) {
    const HostMessage message{"before", {"7", "http://a/?q=%41\tb\nc\r", "", "100%", "\xE4\xB8\xAD"}};
    const std::string line = EncodeHostMessage(message);
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto back = DecodeHostMessage(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->verb, message.verb);
    EXPECT_EQ(back->fields, message.fields);
    EXPECT_EQ(back->Number(0), 7);
    EXPECT_EQ(back->Number(1, -1), -1);
    EXPECT_EQ(back->Field(9), "");
}

TEST(WebHostProtocol, BrokenLinesAreDropped) {
    for (const char* line : {"", "\tfield", "verb\t%4", "verb\t%zz", "%"}) {
        EXPECT_FALSE(DecodeHostMessage(line).has_value()) << line;
    }
}

TEST(WebHostProtocol, TheReaderCutsLinesAndDropsOverlongOnes) {
    HostLineReader reader;
    reader.Append("one\r\ntw", 7);
    EXPECT_EQ(reader.Next().value_or("none"), "one");
    EXPECT_FALSE(reader.Next().has_value());
    reader.Append("o\n", 2);
    EXPECT_EQ(reader.Next().value_or("none"), "two");

    const std::string chunk(1 << 20, 'x');
    for (std::size_t sent = 0; sent <= HostLineReader::kMaxLine; sent += chunk.size()) {
        reader.Append(chunk.data(), chunk.size());
        EXPECT_FALSE(reader.Next().has_value());
    }
    reader.Append("tail\nnext\n", 10);
    EXPECT_EQ(reader.Next().value_or("none"), "next") << "the overlong line is dropped whole";
}

} // namespace
