/*
 * Keeps what a table knows about itself and asks the frame view for a redraw when a setter changes
 * what is seen. Press and hover force the redraw, the other setters leave it to the frame view.
 * Blessing and match texts are not kept here: GetCaption looks their records up in the frame view
 * by table number, so Attach has to come first for them to appear.
 */
#include "lobby/room/TableViewBase.h"

#include "lobby/room/TableFrameView.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <cstring>

void CTableViewBase::Attach(WORD tableID, ITableFrameView* frame) {
    m_wTableID = tableID;
    m_pTableFrame = frame;
}

CUserItem* CTableViewBase::GetChairUser(BYTE chair) {
    return chair < TABLE_MAX_CHAIRS ? m_pChairUsers[chair] : nullptr;
}

// Keeps the bare pointer, null for a free chair. There is no comparison with the former user, so
// setting the same one again also redraws.
BOOL CTableViewBase::SetChairUser(BYTE chair, CUserItem* user) {
    if (chair >= TABLE_MAX_CHAIRS) {
        return FALSE;
    }
    m_pChairUsers[chair] = user;
    Redraw(FALSE);
    return TRUE;
}

void CTableViewBase::Redraw(BOOL force) {
    if (m_pTableFrame != nullptr) {
        m_pTableFrame->UpdateTable(m_wTableID, force);
    }
}

void CTableViewBase::SetMouseDown(BOOL down) {
    if (m_bMouseDown != down) {
        m_bMouseDown = down;
        Redraw(TRUE);
    }
}

void CTableViewBase::SetHoverChair(BYTE chair) {
    if (m_cbHoverChair != chair) {
        m_cbHoverChair = chair;
        Redraw(TRUE);
    }
}

void CTableViewBase::SetFocusFrame(BOOL focus) {
    if (m_bFocusFrame != focus) {
        m_bFocusFrame = focus;
        Redraw(FALSE);
    }
}

void CTableViewBase::SetPlaying(BOOL playing) {
    if (m_bPlaying != playing) {
        m_bPlaying = playing;
        Redraw(FALSE);
    }
}

void CTableViewBase::SetLocked(BOOL locked) {
    if (m_bLocked != locked) {
        m_bLocked = locked;
        Redraw(FALSE);
    }
}

void CTableViewBase::SetGoldTable(BOOL gold, LPCSTR ownerName) {
    m_bGoldTable = gold;
    platform::CopyGbk(m_szGoldOwner, ownerName != nullptr ? ownerName : "");
    Redraw(FALSE);
}

// Overwrites whatever SetLocked set before, in both directions, and asks for no redraw itself.
void CTableViewBase::SetMatchTable(BOOL match) {
    m_bMatchTable = match;
    m_bLocked = match;
}

// The first mark that applies wins: gold, blessing, match, then the plain number. A blessing or
// match table without a record gets an empty caption.
void CTableViewBase::GetCaption(char (&text)[64], COLORREF& colour) {
    text[0] = '\0';
    colour = RGB(0, 0, 0);
    if (m_bGoldTable) {
        // The length is in bytes: a name of 12 still gets the suffix, one of 13 stands alone.
        if (std::strlen(m_szGoldOwner) < 13) {
            platform::CopyGbk(text, platform::FormatString("%s 的金桌", m_szGoldOwner));
        } else {
            // A long name alone, cut at a whole character within 18 bytes.
            char name[19]{};
            platform::CopyGbk(name, m_szGoldOwner);
            platform::CopyGbk(text, name);
        }
    } else if (m_bBlessingTable) {
        const CMD_GR_Blessing_Table* record =
            m_pTableFrame ? m_pTableFrame->FindBlessingTable(m_wTableID) : nullptr;
        if (record != nullptr) {
            // The record's text may fill its field without a final zero; the extra byte ends it.
            char caption[sizeof(record->szCaption) + 1]{};
            std::memcpy(caption, record->szCaption, sizeof(record->szCaption));
            platform::CopyGbk(text, caption);
        }
    } else if (!m_bMatchTable) {
        colour = RGB(255, 255, 255);
        // Numbers shown start at 1, so table 0 reads "- 1 -".
        platform::CopyGbk(text, platform::FormatString("- %d -", m_wTableID + 1));
    } else {
        const CMD_GR_Match_Table* record =
            m_pTableFrame ? m_pTableFrame->FindMatchTable(m_wTableID) : nullptr;
        if (record != nullptr) {
            char caption[sizeof(record->szCaption) + 1]{};
            std::memcpy(caption, record->szCaption, sizeof(record->szCaption));
            platform::CopyGbk(text, caption);
        }
    }
}
