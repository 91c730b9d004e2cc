// The chat message formatter against a recording chat view: what each operation hands the view,
// the colours, line breaks, the program folder, the system message's two forms and their limit;
// and the fragments read back by Python's HTML parser, where another player's markup is text.

#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/options/LobbyOptions.h"
#include "platform/base/Gbk.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every call the formatter makes, as "operation|text|flag|channel".
class RecordingView : public IChatView {
public:
    // The flag is written as a number, so TRUE appears as 1, and the channel comes last:
    // "html|text|1|1".
    void AppendHtml(LPCSTR html, BOOL newLine, int channel) override {
        calls.push_back("html|" + std::string(html) + "|" + std::to_string(newLine) + "|" +
                        std::to_string(channel));
    }
    void Slot1() override {}
    void SetTextFormat(const tagChatViewFormat*) override {}
    void Clear() override {}
    void SaveToFile(int) override {}
    void Slot5() override {}
    void Slot6() override {}
    void AppendUserLink(DWORD userID, LPCSTR name, COLORREF colour, int size) override {
        calls.push_back("user|" + std::to_string(userID) + "|" + name + "|" + std::to_string(colour) + "|" +
                        std::to_string(size));
    }
    void Release() override {}
    void GetComponentContext(void**) override {}
    void Slot10() override {}
    void Slot11() override {}
    void Slot12() override {}
    void Slot13() override {}
    void SetBackColor(COLORREF) override {}
    void Slot15() override {}
    void EnableDisplay(BOOL, BOOL) override {}
    // InsertHtml arrives here and not in AppendHtml, so its entry has neither flag nor channel.
    void AppendLine(LPCSTR html) override { calls.push_back("line|" + std::string(html)); }
    void Slot18() override {}
    void Slot19() override {}
    void SetFilter(int) override {}
    void Slot21() override {}
    void Slot22() override {}
    void AppendSystemMessage(LPCSTR html) override { calls.push_back("system|" + std::string(html)); }

    std::vector<std::string> calls;
};

class MessageHandleTest : public ::testing::Test {
protected:
    // The options are global and outlive the fixture, so they are set anew for each test. The
    // three colours differ, so the markup shows which option a fragment used: #ff9600 for plain
    // text, #010203 for names, #0000ff for links.
    MessageHandleTest() {
        g_LobbyOptions.m_crChatPlainText = RGB(255, 150, 0);
        g_LobbyOptions.m_crChatUserName = RGB(1, 2, 3);
        g_LobbyOptions.m_crChatLink = RGB(0, 0, 255);
    }
    // The trailing backslash is part of what the formatter expects: file names are joined straight
    // onto the folder.
    std::string Folder() const { return m_Folders.Windows("program") + "\\"; }

    test::TempFolders m_Folders;
    RecordingView m_View;
    // The formatter is given the address of this pointer, not the view itself, which lets a test
    // hand it a pointer that holds null.
    IChatView* m_pView = &m_View;
};

TEST_F(MessageHandleTest, EveryOperationHandsTheViewItsFragment) {
    CMessageHandle handle(&m_pView, Folder().c_str());
    // Each newline becomes <BR>, and the text goes to channel 1 in the plain text colour.
    handle.InsertText("a\nb\nc", TRUE);
    // The markup writes red first as two hex digits each, so RGB(16, 32, 48) becomes #102030. The
    // TRUE shows up as the <BR> after the closing tag.
    handle.InsertHtml("own", RGB(16, 32, 48), TRUE);
    handle.InsertTextTo("club", RGB(0, 0, 0), FALSE, CHAT_LINE_CLUB);
    // Channel 4 has no entry in the expected list: the text is dropped without reaching the view.
    handle.InsertTextTo("none", RGB(0, 0, 0), FALSE, 4);
    // Raw markup gets no font tag around it and goes to channel 0.
    handle.InsertRaw("<i>raw</i>", FALSE);
    handle.InsertLink("http://127.0.0.1/", "home");
    // One user link makes three calls: the opening bracket, the name as a link, and the closing
    // bracket. Their order is what puts the name between the brackets.
    handle.InsertUserLink(7, "bob");
    // Both calls report success, but together they add one entry: an empty fragment whose channel
    // is 65539, which is 65536 + 3.
    EXPECT_TRUE(handle.ClearChannel(CHAT_LINE_NOTICE));
    EXPECT_TRUE(handle.ClearChannel(CHAT_LINE_OWN));
    const std::vector<std::string> expected = {
        "html|<font style='font-size:9pt;' COLOR='#ff9600'>a<BR>b<BR>c</font>|1|1",
        "line|<font style='font-size:9pt;' COLOR='#102030'>own</font><BR>",
        "html|<font style='font-size:9pt;' COLOR='#000000'>club</font>|0|2",
        "html|<i>raw</i>|0|0",
        "html|<font style='font-size:9pt;' COLOR='#0000ff'><a "
        "href=\"chatsink://CorvaneUrl:http://127.0.0.1/\">home</a></font>|0|1",
        "html|<font style='font-size:9pt;' COLOR='#010203'>[ </font>|0|1",
        "user|7|bob|" + std::to_string(RGB(1, 2, 3)) + "|9",
        "html|<font style='font-size:9pt;' COLOR='#010203'>&nbsp]</font>|0|1",
        "html||0|65539",
    };
    EXPECT_EQ(m_View.calls, expected);
    // The program folder's pictures, cut to 511 bytes at a character boundary.
    // One valid file:/// address of the real folder, forward slashes only.
    const std::string url = "file://" + m_Folders.Linux("program") + "/";
    // rfind with position 0 only tests the start of the string. The third slash is the first
    // character of the absolute path.
    ASSERT_EQ(url.rfind("file:///", 0), 0u);
    // Shows that FormatText keeps the tags it is given and only replaces the folder placeholder.
    // Colour 0 becomes #000000 and the last argument is the point size.
    EXPECT_EQ(handle.FormatText("<img src='%local_directory%images/a.gif'>", 0, FALSE, 0, 9),
              "<font style='font-size:9pt;' COLOR='#000000'><img src='" + url + "images/a.gif'></font>");
    // A folder with characters a URL or the quoted attribute cannot hold gets them escaped.
    m_Folders.Write("odd 'dir'#/x", "");
    // The apostrophe would end a single-quoted attribute, and the # would start a URL fragment;
    // they become %27 and %23, and the space %20.
    CMessageHandle odd(&m_pView, (m_Folders.Windows("odd 'dir'#") + "\\").c_str());
    EXPECT_EQ(odd.FormatText("%local_directory%", 0, FALSE, 0, 9),
              "<font style='font-size:9pt;' COLOR='#000000'>file://" + m_Folders.Linux("") +
                  "odd%20%27dir%27%23/</font>");
    std::string wide;
    for (int i = 0; i < 300; ++i) {
        wide += "字";
    }
    // 300 double-byte characters are 600 bytes, so the text passes the limit whatever the length
    // of the folder's address.
    const std::string cut = handle.FormatText(("%local_directory%" + wide).c_str(), 0, FALSE, 0, 9);
    // Takes what lies between the end of the opening font tag and the last closing one, as the
    // limit applies to the text without its wrapper.
    const std::string body = cut.substr(cut.find('>') + 1, cut.rfind("</font>") - cut.find('>') - 1);
    EXPECT_LE(body.size(), 511u);
    EXPECT_EQ(platform::GbkPrefixLength(body, body.size()), body.size()) << "no half character at the cut";
}

TEST_F(MessageHandleTest, SystemMessagesInBothFormsAndWithoutAView) {
    CMessageHandle handle(&m_pView, Folder().c_str());
    // The folder has no sysmessage.gif yet, so the heading stays as bold text.
    EXPECT_TRUE(handle.InsertSystemMessage("<b>【系统消息】</b>维护"));
    ASSERT_EQ(m_View.calls.size(), 1u);
    EXPECT_EQ(m_View.calls[0],
              "system|<font color='#ff9600' style='font-size:9pt'><b>【系统消息】</b>维护</font>");
    // Once the picture exists, the same formatter switches to the other form without being
    // rebuilt, so the file is looked for after construction.
    m_Folders.Write("program/images/sysmessage.gif", "GIF89a");
    const std::string withPicture = handle.FormatSystemMessage("<b>【系统消息】</b>维护<br>");
    const std::string url = "file://" + m_Folders.Linux("program") + "/";
    EXPECT_NE(withPicture.find("'" + url + "images/sysmessage.gif' align='absmiddle'"), std::string::npos)
        << withPicture;
    EXPECT_EQ(withPicture.find("<b>"), std::string::npos);
    EXPECT_EQ(withPicture.find("【系统消息】"), std::string::npos);
    // The picture stands in for the bold heading, a space follows it, and the <br> at the end of
    // the message is gone.
    EXPECT_NE(withPicture.find("> 维护</font>"), std::string::npos);
    // The limit cuts the text and keeps the closing markup.
    const std::string longText = handle.FormatSystemMessage(std::string(5000, 'x').c_str());
    EXPECT_LE(longText.size(), 2047u);
    // Seven is the length of the closing tag. Room for it has to be kept when the text is cut, or
    // the font tag would stay open in the view.
    EXPECT_EQ(longText.substr(longText.size() - 7), "</font>");

    IChatView* none = nullptr;
    CMessageHandle silent(&none, Folder().c_str());
    // Without a view only the system message reports failure; InsertText and InsertUserLink still
    // return TRUE, so their result does not tell a caller that nothing was shown.
    EXPECT_FALSE(silent.InsertSystemMessage("x"));
    EXPECT_TRUE(silent.InsertText("x", TRUE));
    EXPECT_TRUE(silent.InsertUserLink(1, "x"));
    EXPECT_EQ(ForwardMessageToSink(nullptr, "x", TRUE, 0), 0);
    EXPECT_EQ(ForwardMessageToSink(&m_View, "与服务器的连接关闭了！", TRUE, 0), 1);
}

// Another player's name and line, escaped, read back by a real HTML parser: they are text.
TEST_F(MessageHandleTest, EscapedTextReadsBackAsTextInAnHtmlParser) {
    CMessageHandle handle(&m_pView, Folder().c_str());
    const std::string name = "<b>x</b>";
    const std::string line = "a & b <script>alert('1')</script> \"q\"";
    // The caller escapes the name and the line separately before joining them. This has to happen
    // before formatting, since the formatter leaves markup in its input alone.
    handle.InsertText((EscapeHtml(name) + " 说：" + EscapeHtml(line)).c_str(), FALSE);
    ASSERT_EQ(m_View.calls.size(), 1u);
    // Skips the five characters of "html|" and stops before the flag and channel. Searching from
    // the end keeps a similar sequence inside the text from cutting it short. The parser script
    // opens the file as UTF-8, hence the conversion.
    const std::string html =
        platform::GbkToUtf8(m_View.calls[0].substr(5, m_View.calls[0].rfind("|0|1") - 5));
    m_Folders.Write("fragment.html", html);
    // The parser reports every tag and the text between them.
    const std::string script =
        "import html.parser,sys\n"
        "class P(html.parser.HTMLParser):\n"
        "  def handle_starttag(self,t,a): print('tag',t)\n"
        "  def handle_data(self,d): print('text',d)\n"
        "p=P(convert_charrefs=True); p.feed(open(sys.argv[1],encoding='utf-8').read()); p.close()\n";
    test::ChildProcess python;
    ASSERT_TRUE(python.Start({ZB_PYTHON, "-c", script, m_Folders.Linux("fragment.html")}));
    const auto output = python.ReadToEnd(20000);
    ASSERT_TRUE(output.has_value());
    // With convert_charrefs the parser turns the entities back into characters and reports the
    // whole text in one piece, so one text line is expected. A <b> or <script> that got through as
    // markup would add a tag line of its own.
    EXPECT_EQ(*output, "tag font\ntext " + platform::GbkToUtf8(name + " 说：" + line) + "\n");
}

} // namespace
