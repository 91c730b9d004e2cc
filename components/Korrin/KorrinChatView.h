#pragma once
// The chat component's view: a child window covering its parent that shows the latest lines, their
// markup taken out but their font colours and links kept, over its background colour. A click on a
// link "chatsink://keyword:value" goes to the sink's OnLinkClicked, a right click to its
// OnLinkMenu, any other web address to its OpenUrl. Filter 5 shows only the club's lines (channel
// 2), filter 4 every line; filters 0, 1 and 2 switch private, public and to-me lines off and on and
// tell the sink (a line to me is a private line too). SaveToFile writes the lines kept that show to
// "ChatHistory\ChatView.txt" of the program folder. An emotion's code in a line ("[微笑]", as the
// emotion picker writes it) shows as its picture, a line high. Bold, italic and underlined text
// ("<b>", "<i>", "<u>") shows so; a line longer than the view wraps onto rows below it, breaking
// after a space where one fits and otherwise between characters. Its window text is the lines that
// show, one a line.

#include "components/Korrin/ChatComponent.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class CKorrinChatView final : public IChatView {
public:
    // The channels of the lines typed by people: the lobby's public channel, and two of the
    // component's own for lines to one person (past the lobby's channels, below its clearing ones).
    static constexpr int kPublicLine = 1;
    static constexpr int kPrivateLine = 0x100;
    static constexpr int kLineToMe = 0x101;

    // A line as it shows: runs of text in the colours of its font tags (none: the view's own).
    enum Style : unsigned { kBold = 1, kItalic = 2, kUnderline = 4 };
    struct Run {
        std::string text;
        std::optional<COLORREF> colour;
        std::string link; // the address of the link the text is, or empty
        unsigned style = 0;
    };
    // A piece of a run on one row of the view: bytes [from, from + length) of its text, or the
    // emotion picture `emotion`; at x, `width` wide.
    struct Cell {
        const Run* run;
        std::size_t from;
        std::size_t length;
        int emotion;
        int x;
        int width;
    };
    using Row = std::vector<Cell>;
    struct Line {
        std::vector<Run> runs;
        std::string plain;
        int channel = 0;
    };
    // A link as it shows now: where, and its address.
    struct LinkSpot {
        RECT rect;
        std::string link;
    };

    // Null when the window cannot be made.
    static CKorrinChatView* Create(IChatViewSink* sink, HWND parent, LPCSTR programFolder);

    void AppendHtml(LPCSTR html, BOOL newLine, int channel) override;
    void Slot1() override {}
    void SetTextFormat(const tagChatViewFormat* format) override;
    void Clear() override;
    void SaveToFile(int reserved) override;
    void Slot5() override {}
    void Slot6() override {}
    void AppendUserLink(DWORD userID, LPCSTR name, COLORREF colour, int size) override;
    void Release() override;
    void GetComponentContext(void** out) override;
    void Slot10() override {}
    void Slot11() override {}
    void Slot12() override {}
    void Slot13() override {}
    void SetBackColor(COLORREF colour) override;
    void Slot15() override {}
    void EnableDisplay(BOOL show, BOOL reserved) override;
    void AppendLine(LPCSTR html) override { AppendHtml(html, TRUE, 0); }
    void Slot18() override {}
    void Slot19() override {}
    void SetFilter(int filter) override;
    void Slot21() override {}
    void Slot22() override {}
    void AppendSystemMessage(LPCSTR html) override;

    HWND Window() const { return m_hWnd; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    // A click at a client point: the link there goes to the sink; false when there is none.
    bool Click(POINT at, bool menu);
    bool IsOverLink(POINT at) const;
    // Whether a line shows under the filter and the toggles.
    bool Shows(const Line& line) const;
    const std::vector<LinkSpot>& Links() const { return m_Links; }

private:
    CKorrinChatView(IChatViewSink* sink, LPCSTR programFolder);
    ~CKorrinChatView();
    // The rows a line takes in a view `width` wide, with the font of each style from `fonts`.
    std::vector<Row> Wrap(HDC dc, const Line& line, int width, const HFONT (&fonts)[8]) const;

    IChatViewSink* m_pSink;
    std::string m_strProgramFolder;
    HWND m_hWnd = nullptr;
    std::deque<Line> m_Lines;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crText = 0;
    bool m_bShow = true;
    int m_nFilter = 4;
    int m_bBlock[3]{}; // private, public, to-me lines off
    std::vector<LinkSpot> m_Links;
    bool m_bOpenLine = false;      // the last piece came without its line break
    HBITMAP m_hEmotions = nullptr; // the emotion pictures, loaded with the window
};
