#pragma once
// The text, selection and rules of an edit control, apart from its window: what typing, the
// editing keys and the edit messages do to them, and which notifications follow.

#include "platform/base/Types.h"

#include <string>

namespace platform {

class EditModel {
public:
    struct Rules {
        bool multiline = false;
        bool digitsOnly = false;
        bool readOnly = false;
        bool upperCase = false;
        bool lowerCase = false;
    };
    // What an operation did, for the notifications the window sends.
    struct Outcome {
        bool changed = false; // EN_UPDATE and EN_CHANGE
        bool maxText = false; // EN_MAXTEXT: input cut or refused at the limit
        bool refused = false; // the input was not taken (a letter in a digits-only edit, read-only)
    };

    EditModel() = default;
    explicit EditModel(Rules rules) : m_rules(rules) {}

    const std::string& Text() const { return m_text; }
    // Replaces the whole text (WM_SETTEXT): the limit does not apply, the selection goes to the start.
    void SetText(std::string text);
    std::size_t SelectionStart() const { return m_selStart; }
    std::size_t SelectionEnd() const { return m_selEnd; }
    // The end of the selection the caret is at.
    std::size_t Caret() const { return m_caret; }
    std::string SelectedText() const;
    // EM_SETSEL: a negative start removes the selection (caret at the end of it), a negative end
    // means the end of the text; the positions are put in order and on character boundaries.
    void SetSelection(long start, long end);
    void SelectAll() { SetSelection(0, -1); }

    std::size_t Limit() const { return m_limit; }
    // EM_LIMITTEXT: 0 means the largest limit.
    void SetLimit(std::size_t limit);
    Rules& MutableRules() { return m_rules; }
    const Rules& GetRules() const { return m_rules; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Typing: one WM_CHAR byte. A lead byte of a double-byte character waits for its trail byte.
    Outcome TypeChar(unsigned char c);
    // EM_REPLACESEL and paste: the text replaces the selection, cut at the limit (on a character
    // boundary); a digits-only edit refuses text that is not digits.
    Outcome ReplaceSelection(const std::string& text, bool typed);
    Outcome Backspace();
    Outcome Delete();
    // The caret moves one character (or to the ends); with extend the selection grows from its anchor.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);

    // The text shown: the password character in place of each character when there is one.
    std::string DisplayText(char passwordChar) const;
    int LineCount() const;

private:
    std::size_t PreviousBoundary(std::size_t pos) const;
    std::size_t NextBoundary(std::size_t pos) const;
    std::size_t Boundary(std::size_t pos) const;
    void MoveCaret(std::size_t pos, bool extend);

    Rules m_rules;
    std::string m_text;
    std::size_t m_selStart = 0; // the anchor side is m_anchor; the caret is the other end
    std::size_t m_selEnd = 0;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::size_t m_limit = 32767;
    bool m_modified = false;
    int m_pendingLead = -1; // a lead byte typed, waiting for its trail byte
};

} // namespace platform
