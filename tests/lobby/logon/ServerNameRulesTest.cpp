#include "lobby/logon/ServerNameRules.h"

#include "tests/lobby/logon/GameTreeFixture.h"

#include <gtest/gtest.h>

namespace test::lobby {
namespace {

TEST(ServerNameRulesTest, OnlyBareNamesStayInTheirFolder) {
    const struct {
        const char* name;
        bool local;
    } cases[] = {{"Game.dll", true},   {"象棋", true},         {"", false},
                 {"..", false},        {"a..b", false},        {"sub\\x.dll", false},
                 {"sub/x.dll", false}, {"/etc/passwd", false}, {"C:x.dll", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsFolderLocalName(c.name), c.local) << c.name;
    }
}

TEST(ServerNameRulesTest, ACutCharacterEndsTheText) {
    const std::string gbk = "ab中国"; // 2 + 4 bytes in GBK
    EXPECT_EQ(WholeGbkPrefix(gbk, 5), "ab中");
    EXPECT_EQ(WholeGbkPrefix(gbk, 6), gbk);
    EXPECT_EQ(WholeGbkPrefix(gbk.substr(0, 5), 15), "ab中"); // a lone lead byte at the end
}

TEST(ServerNameRulesTest, WebTypesAreFoundAtCharacterBoundaries) {
    const struct {
        const char* name;
        bool web;
    } cases[] = {{"WEB游戏", true},
                 {"网页游戏", true},
                 {"休闲网页", true},
                 {"棋类", false},
                 {"web", false},
                 // "\xB5W" is one character whose second byte is 'W': "EB" after it is no "WEB".
                 {"\xB5WEB", false},
                 {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsWebTypeName(c.name), c.web) << c.name;
    }
}

class KindImageTest : public GameTreeFixture {};

TEST_F(KindImageTest, AMissingOrForeignModuleShowsNotInstalled) {
    m_folders.Write("program/Chess.DLL", "");
    const struct {
        const char* module;
        int image;
    } cases[] = {
        {"Chess", TREE_IMAGE_NO_PICTURE},     // Chess.DLL exists, no picture
        {"Chess.dll", TREE_IMAGE_NO_PICTURE}, // with its ending, found ignoring case
        {"Go", TREE_IMAGE_NOT_INSTALLED},     // neither Go.DLL nor Go.EXE
        {"..\\program\\Chess.DLL", TREE_IMAGE_NOT_INSTALLED},
    };
    for (const auto& c : cases) {
        CMD_LS_KindItem kind = Kind(1, 11, "Chess");
        platform::CopyGbk(kind.szModuleName, c.module);
        EXPECT_EQ(m_Tree.GetKindImage(kind, TRUE), c.image) << c.module;
    }
}

} // namespace
} // namespace test::lobby
