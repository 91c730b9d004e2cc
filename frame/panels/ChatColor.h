#pragma once
// The player's chat font: colour, size, bold, italic, underline and the three text effects, kept
// from one game to the next in "ChatColorInfo.ini" of the user data folder's "ChatHistory" (the
// program folder may be read-only), section "FontInfo".

#include "components/Korrin/ChatComponent.h"

class CChatColor {
public:
    CChatColor() = default;
    virtual ~CChatColor() = default;

    void SetPath();
    const char* Path() const { return m_szFile; }
    // FALSE, changing nothing, when the file is missing.
    BOOL Load();
    void Save();

    COLORREF GetColor() const { return m_crColor; }
    int GetSize() const { return m_nSize; }
    BOOL GetItalic() const { return m_bItalic; }
    BOOL GetBold() const { return m_bBold; }
    BOOL GetUnderline() const { return m_bUnderline; }
    void SetColor(COLORREF colour) { m_crColor = colour; }
    void SetSize(int size) { m_nSize = size; }
    void SetItalic(BOOL on) { m_bItalic = on; }
    void SetBold(BOOL on) { m_bBold = on; }
    void SetUnderline(BOOL on) { m_bUnderline = on; }
    // Copies the effects into `out` only when some were chosen or set; else `out` stays as it is.
    void GetEffects(tagChatEffect* out) const;
    void SetEffects(const tagChatEffect* effects);

    static BOOL FileExists(LPCSTR path);

private:
    COLORREF m_crColor = 0;
    int m_nSize = 9;
    BOOL m_bItalic = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bUnderline = FALSE;
    tagChatEffect m_Effects{};
    char m_szFile[260] = {};
    BOOL m_bFileSet = FALSE;
};
