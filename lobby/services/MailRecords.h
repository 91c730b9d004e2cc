#pragma once
// The mail records of the game-room protocol (main 152): one mail as the servers keep it and send
// it (subs 81 and 84), and the result of a mail operation (sub 88). Packed, little-endian, texts
// GBK and zero-terminated, except where a sender forgot the zero: every text is read within its
// field (MailText).

#include "platform/base/Types.h"

#include <cstddef>
#include <cstring>
#include <string>

#pragma pack(push, 1)
struct tagMailInfo {
    LONG lMailID; // 0 in a mail being sent
    DWORD dwSenderUserID;
    char szSenderName[32]; // the sender's account name
    BYTE cbReserved1[4];
    char szRecipient[32];
    BYTE cbHasDate; // non-zero: the date text is shown
    BYTE cbReserved2[4];
    char szDate[12]; // at most 11 characters are shown
    BYTE cbReserved3[7];
    BYTE cbSystemMail; // non-zero: a mail of the service, which cannot be replied to
    char szTitle[64];
    char szBody[512];
    DWORD dwPropID; // 0: no prop attached
    BYTE cbPropCount;
    LONG lCoins; // an attachment when above 0
    BYTE cbReserved4[8];
    BYTE cbRead; // non-zero: read
    BYTE cbReserved5[9];
};
static_assert(sizeof(tagMailInfo) == 704);
static_assert(offsetof(tagMailInfo, szRecipient) == 44 && offsetof(tagMailInfo, cbHasDate) == 76);
static_assert(offsetof(tagMailInfo, szDate) == 81 && offsetof(tagMailInfo, cbSystemMail) == 100);
static_assert(offsetof(tagMailInfo, szTitle) == 101 && offsetof(tagMailInfo, szBody) == 165);
static_assert(offsetof(tagMailInfo, dwPropID) == 677 && offsetof(tagMailInfo, lCoins) == 682);
static_assert(offsetof(tagMailInfo, cbRead) == 694);

// Sub 88; the servers send at least 6 bytes.
struct tagMailResult {
    LONG lMailID; // -1 with 'W': every mail was deleted
    BYTE cbKind;  // MAIL_RESULT_SENT, _TAKEN or _DELETED
};
static_assert(sizeof(tagMailResult) == 5);
#pragma pack(pop)

constexpr BYTE MAIL_RESULT_SENT = 'Q';
constexpr BYTE MAIL_RESULT_TAKEN = 'V';
constexpr BYTE MAIL_RESULT_DELETED = 'W';
constexpr LONG MAIL_ID_ALL = -1;

// A text field of a mail up to its first zero or its end.
template <std::size_t N> std::string MailText(const char (&field)[N]) {
    const void* end = std::memchr(field, '\0', N);
    return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : N);
}

// A mail with a prop or coins to take.
inline bool MailHasAttachment(const tagMailInfo& mail) {
    return mail.dwPropID != 0 || mail.lCoins > 0;
}
