#pragma once
// The chat component's view: a child window covering its parent that shows the latest lines, their
// markup taken out but their font colours kept, over its background colour. SaveToFile writes
// every line kept to "ChatHistory\ChatView.txt" of the program folder.

#include "components/Korrin/ChatComponent.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class CKorrinChatView final : public IChatView {
public:
    // A line as it shows: runs of text in the colours of its font tags (none: the view's own).
    struct Run {
        std::string text;
        std::optional<COLORREF> colour;
    };
    struct Line {
        std::vector<Run> runs;
        std::string plain;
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
    void SetFilter(int filter) override { m_nFilter = filter; }
    void Slot21() override {}
    void Slot22() override {}
    void AppendSystemMessage(LPCSTR html) override;

    HWND Window() const { return m_hWnd; }
    void Paint();

private:
    CKorrinChatView(IChatViewSink* sink, LPCSTR programFolder);
    ~CKorrinChatView() = default;

    IChatViewSink* m_pSink;
    std::string m_strProgramFolder;
    HWND m_hWnd = nullptr;
    std::deque<Line> m_Lines;
    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crText = 0;
    bool m_bShow = true;
    int m_nFilter = 4;
    bool m_bOpenLine = false; // the last piece came without its line break
};
