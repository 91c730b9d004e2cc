/*
 * Drives an edit box's text model directly, with no window, and checks both the text it then holds
 * and the outcome flags each edit returns. Expected lengths and offsets are in bytes, with each
 * Chinese character taking two.
 */
#include "platform/controls/EditModel.h"

#include <gtest/gtest.h>

namespace {

using platform::EditModel;

// Feeds the text one byte at a time, so a Chinese character arrives as two calls. The cast keeps
// bytes above 0x7F from turning negative.
void Type(EditModel& edit, const std::string& text) {
    for (char c : text) {
        edit.TypeChar(static_cast<unsigned char>(c));
    }
}

TEST(EditModel, DigitsOnlyRefusesLettersAndKeepsDigits) {
    EditModel::Rules rules;
    rules.digitsOnly = true;
    EditModel edit(rules);
    Type(edit, "1a2b3");
    EXPECT_EQ("123", edit.Text());
    EXPECT_TRUE(edit.TypeChar('x').refused);
    // One bad character refuses the whole insertion: not even the "12" gets in.
    EXPECT_TRUE(edit.ReplaceSelection("12x", true).refused);
    EXPECT_EQ("123", edit.Text());
    // A program may still put any text in (as on Windows).
    EXPECT_TRUE(edit.ReplaceSelection("x", false).changed);
}

TEST(EditModel, LimitCutsInputOnACharacterBoundaryAndReportsMaxText) {
    EditModel edit;
    edit.SetLimit(5);
    Type(edit, "abcd");
    EditModel::Outcome outcome = edit.ReplaceSelection("中文", true); // 4 bytes, room for 1
    EXPECT_TRUE(outcome.maxText);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ("abcd", edit.Text());
    outcome = edit.TypeChar('e');
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.maxText);
    EXPECT_TRUE(edit.TypeChar('f').maxText);
    EXPECT_EQ("abcde", edit.Text());
    // Replacing a selection makes room.
    edit.SetSelection(0, 2);
    // Without "ab" three bytes remain, leaving room for two: the first character fits whole and
    // the second is dropped, so the cut is reported although the text changed.
    EXPECT_TRUE(edit.ReplaceSelection("中文", true).maxText);
    EXPECT_EQ("中cde", edit.Text());
    // SetText is not limited.
    edit.SetText("longer than five");
    EXPECT_EQ("longer than five", edit.Text());
}

TEST(EditModel, DoubleByteCharactersAreTypedAndErasedWhole) {
    EditModel edit;
    Type(edit, "a中b");
    EXPECT_EQ("a中b", edit.Text());
    edit.Backspace();
    edit.Backspace();
    EXPECT_EQ("a", edit.Text());
    edit.SetText("中文字");
    edit.SetSelection(1, 3); // inside characters: moved to boundaries
    EXPECT_EQ(0u, edit.SelectionStart());
    EXPECT_EQ(2u, edit.SelectionEnd());
    // Collapses the selection at the end, so the extending step left covers just the last
    // character.
    edit.MoveEnd(false);
    edit.MoveLeft(true);
    EXPECT_EQ("字", edit.SelectedText());
    edit.MoveHome(false);
    edit.Delete();
    EXPECT_EQ("文字", edit.Text());
    EXPECT_EQ("**", edit.DisplayText('*'));
}

TEST(EditModel, SelectionMessagesAndReadOnly) {
    EditModel edit;
    edit.SetText("hello world");
    // An end of -1 means the end of the text; a start of -1, below, drops the selection.
    edit.SetSelection(6, -1);
    EXPECT_EQ("world", edit.SelectedText());
    edit.SetSelection(-1, 0);
    EXPECT_EQ(edit.SelectionStart(), edit.SelectionEnd());
    edit.SelectAll();
    EXPECT_EQ("hello world", edit.SelectedText());
    edit.MutableRules().readOnly = true;
    EXPECT_TRUE(edit.TypeChar('x').refused);
    EXPECT_TRUE(edit.Backspace().refused);
    EXPECT_EQ("hello world", edit.Text());
}

TEST(EditModel, LineBreaksOnlyInMultiLineEdits) {
    EditModel single;
    Type(single, "a\rb");
    EXPECT_EQ("ab", single.Text());
    // A single line keeps only what comes before the first line break.
    single.ReplaceSelection("x\r\ny", false);
    EXPECT_EQ("abx", single.Text());
    EditModel::Rules rules;
    rules.multiline = true;
    EditModel multi(rules);
    Type(multi, "a\rb");
    EXPECT_EQ("a\r\nb", multi.Text());
    EXPECT_EQ(2, multi.LineCount());
    // The first Backspace takes the "b", the second takes "\r\n" as one unit.
    multi.Backspace();
    multi.Backspace();
    EXPECT_EQ("a", multi.Text());
}

} // namespace
