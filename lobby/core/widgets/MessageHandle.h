#pragma once
// The chat message formatter: how the room's parts write into the room's chat. Texts, links and
// system messages become HTML fragments for the chat component's view; without a view every
// operation does nothing. Callers escape other players' text with EscapeHtml before it enters
// any HTML; only the room's own markup and the server's system texts keep theirs.

#include "components/Korrin/ChatComponent.h"

#include <string>
#include <string_view>

// Message types: where a line shows.
constexpr BYTE CHAT_LINE_PUBLIC = 0; // the view's channel 1
constexpr BYTE CHAT_LINE_OWN = 1;    // a line of its own
constexpr BYTE CHAT_LINE_CLUB = 2;   // channel 2
constexpr BYTE CHAT_LINE_NOTICE = 3; // channel 3

// The limits of the formatter's texts, in bytes with their zero.
constexpr std::size_t CHAT_LOCAL_TEXT_MAX = 512;
constexpr std::size_t CHAT_SYSTEM_HTML_MAX = 2048;

class IMessageHandle {
public:
    // Slots in this order.
    virtual BOOL InsertLink(LPCSTR key, LPCSTR shown) = 0;                                // 0
    virtual BOOL InsertUserLink(DWORD userID, LPCSTR name) = 0;                           // 1
    virtual BOOL InsertHtml(LPCSTR text, COLORREF colour, BOOL newLine) = 0;              // 2
    virtual BOOL InsertText(LPCSTR text, BOOL newLine) = 0;                               // 3
    virtual BOOL InsertRaw(LPCSTR text, BOOL newLine) = 0;                                // 4
    virtual BOOL InsertTextTo(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type) = 0; // 5
    virtual BOOL InsertUser(DWORD userID, LPCSTR name) = 0;                               // 6
    virtual BOOL InsertSystemMessage(LPCSTR text) = 0;                                    // 7
    virtual BOOL ClearChannel(BYTE type) = 0;                                             // 8

protected:
    ~IMessageHandle() = default;
};

// '<', '>', '&' and both quotes as entities: text of other players on its way into HTML. GBK
// trail bytes never take these values, so the text is walked byte by byte.
std::string EscapeHtml(std::string_view text);

class CMessageHandle : public IMessageHandle {
public:
    // Reads the view through `view` at every call; `programFolder` ends in a backslash.
    CMessageHandle(IChatView* const* view, LPCSTR programFolder);
    virtual ~CMessageHandle() = default;

    BOOL InsertLink(LPCSTR key, LPCSTR shown) override;
    BOOL InsertUserLink(DWORD userID, LPCSTR name) override;
    BOOL InsertHtml(LPCSTR text, COLORREF colour, BOOL newLine) override;
    BOOL InsertText(LPCSTR text, BOOL newLine) override;
    BOOL InsertRaw(LPCSTR text, BOOL newLine) override;
    BOOL InsertTextTo(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type) override;
    BOOL InsertUser(DWORD userID, LPCSTR name) override;
    BOOL InsertSystemMessage(LPCSTR text) override;
    BOOL ClearChannel(BYTE type) override;

    // The fragment the central formatter makes of a text (before it is shown).
    std::string FormatText(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type, int size) const;
    // The system message's HTML.
    std::string FormatSystemMessage(LPCSTR text) const;

private:
    void Append(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type) const;

    IChatView* const* m_ppChatView;
    std::string m_strProgramFolder;
};

// Shows a line on a view when there is one: its result, else 0.
int ForwardMessageToSink(IChatView* view, LPCSTR text, BOOL newLine, int channel);
