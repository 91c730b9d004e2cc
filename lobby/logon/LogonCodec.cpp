/*
 * Converts between the log-on server's packed records and the values the client works with.
 * Encoders start from a zeroed record and fill in its fields; decoders check the packet's size,
 * copy the bytes out and end the received texts before anyone reads them as C strings. A packet
 * that does not fit its format usually gives an empty optional, so callers must test the result.
 * No state is kept between calls. How strict the size check is differs by message: some need at
 * least a full record, some accept a shorter one, and those with length fields must add up.
 */
#include "lobby/logon/LogonCodec.h"

#include "lobby/core/wire/LogonProtocol.h"
#include "platform/base/Gbk.h"
#include "platform/base/ReceivedText.h"

#include <algorithm>
#include <cstring>

namespace {

// Clearing the whole record sets every field an encoder leaves out to 0, and leaves no stray stack
// bytes behind a short text. T must be a plain record for memset to be valid.
template <typename T> T Zeroed() {
    T record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

// A longer packet is accepted and its tail ignored. The bytes are copied rather than cast because
// a packet buffer need not be aligned for T. Texts in the result are not yet terminated, so
// callers seal them.
template <typename T> std::optional<T> FixedRecord(const void* data, WORD size) {
    if (data == nullptr || size < sizeof(T)) {
        return std::nullopt;
    }
    T record;
    std::memcpy(&record, data, sizeof(T));
    return record;
}

// Lets callers pass null for a text they do not have; it is sent as an empty one.
LPCSTR OrEmpty(LPCSTR text) {
    return text != nullptr ? text : "";
}

} // namespace

// ---- Requests ----

CMD_LS_LogonAccount CLogonCodec::EncodeLogonAccount(LPCSTR account, LPCSTR password,
                                                    const tagMachineIdentity& mi,
                                                    const tagClientVersion& cv) {
    // The password is copied as passed, here and in the other encoders, so any form the server
    // expects has to be made before the call.
    auto r = Zeroed<CMD_LS_LogonAccount>();
    platform::CopyGbk(r.szAccount, OrEmpty(account));
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonGameID CLogonCodec::EncodeLogonGameID(DWORD gameID, LPCSTR password, const tagMachineIdentity& mi,
                                                  const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonGameID>();
    r.dwGameID = gameID;
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonQuisp CLogonCodec::EncodeLogonQuisp(LPCSTR account, LPCSTR password, const tagMachineIdentity& mi,
                                                const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonQuisp>();
    platform::CopyGbk(r.szQuispAccount, OrEmpty(account));
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonWeb CLogonCodec::EncodeLogonWeb(LPCSTR returnUrl, const tagMachineIdentity& mi,
                                            const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonWeb>();
    platform::CopyGbk(r.szReturnUrl, OrEmpty(returnUrl));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonCmdLine CLogonCodec::EncodeLogonCmdLine(LPCSTR ticket, const tagMachineIdentity& mi,
                                                    const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonCmdLine>();
    platform::CopyGbk(r.szTicket, OrEmpty(ticket));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonMobile CLogonCodec::EncodeLogonMobile(LPCSTR mobile, LPCSTR password,
                                                  const tagMachineIdentity& mi, const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonMobile>();
    platform::CopyGbk(r.szMobile, OrEmpty(mobile));
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_LogonOpen CLogonCodec::EncodeLogonOpen(LPCSTR code, const tagMachineIdentity& mi,
                                              const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_LogonOpen>();
    platform::CopyGbk(r.szCode, OrEmpty(code));
    r.MachineIdentity = mi;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_GetToken CLogonCodec::EncodeGetToken(DWORD userID, LPCSTR password) {
    // The same record carries the reply, so its szToken goes out zeroed here and DecodeToken reads
    // it from the answer.
    auto r = Zeroed<CMD_LS_GetToken>();
    r.dwUserID = userID;
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    return r;
}

CMD_LS_GetTokenQuisp CLogonCodec::EncodeGetTokenQuisp(DWORD userID, LPCSTR quispAccount) {
    auto r = Zeroed<CMD_LS_GetTokenQuisp>();
    r.dwUserID = userID;
    platform::CopyGbk(r.szQuispAccount, OrEmpty(quispAccount));
    return r;
}

CMD_LS_PswCardAnswer CLogonCodec::EncodePswCardAnswer(const std::array<char, 32>& challenge, LPCSTR answer) {
    auto r = Zeroed<CMD_LS_PswCardAnswer>();
    // The challenge goes back byte for byte, including anything after a zero, so it is copied raw
    // and not as text. The assertion stops the build if the two sizes ever differ.
    static_assert(sizeof(r.szChallenge) == sizeof(challenge));
    std::memcpy(r.szChallenge, challenge.data(), sizeof(r.szChallenge));
    platform::CopyGbk(r.szAnswer, OrEmpty(answer));
    return r;
}

CMD_LS_EditionReport CLogonCodec::EncodeEditionReport(DWORD userID, DWORD seconds,
                                                      const tagMachineIdentity& mi) {
    auto r = Zeroed<CMD_LS_EditionReport>();
    r.dwUserID = userID;
    r.dwSeconds = seconds;
    r.MachineIdentity = mi;
    return r;
}

CMD_LS_GetServer CLogonCodec::EncodeGetServer(DWORD typeID, DWORD kindID, const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_GetServer>();
    r.dwTypeID = typeID;
    r.dwKindID = kindID;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_GetOnline CLogonCodec::EncodeGetOnline(DWORD typeID, DWORD kindID, const tagClientVersion& cv) {
    // Both requests carry the same fields, so a change to the server request also changes this
    // one.
    return EncodeGetServer(typeID, kindID, cv);
}

CMD_LS_ExpandedKinds CLogonCodec::EncodeExpandedKinds(const std::vector<tagExpandedServer>& servers) {
    auto r = Zeroed<CMD_LS_ExpandedKinds>();
    // Servers beyond the maximum are dropped, and the count is taken after the cut so that it
    // matches the entries copied.
    r.wCount = static_cast<WORD>(std::min<std::size_t>(servers.size(), LS_EXPANDED_KINDS_MAX));
    std::copy_n(servers.begin(), r.wCount, r.Servers);
    return r;
}

// The number of bytes to send: the count and the used entries only, so 3 servers take
// sizeof(wCount) plus 3 entries. The count is limited again because the record may have been
// filled elsewhere.
WORD CLogonCodec::ExpandedKindsSize(const CMD_LS_ExpandedKinds& record) {
    const WORD count = std::min<WORD>(record.wCount, LS_EXPANDED_KINDS_MAX);
    return static_cast<WORD>(sizeof(record.wCount) + count * sizeof(tagExpandedServer));
}

CMD_LS_GetSubStation CLogonCodec::EncodeGetSubStation(DWORD subStationID, const tagClientVersion& cv) {
    auto r = Zeroed<CMD_LS_GetSubStation>();
    r.dwSubStationID = subStationID;
    r.ClientVersion = cv;
    return r;
}

CMD_LS_ChangeInfo CLogonCodec::EncodeChangeInfo(DWORD userID, LPCSTR account, LPCSTR password,
                                                LPCSTR newPassword, LPCSTR signature, WORD faceID) {
    auto r = Zeroed<CMD_LS_ChangeInfo>();
    r.dwUserID = userID;
    platform::CopyGbk(r.szAccount, OrEmpty(account));
    platform::CopyGbk(r.szPassword, OrEmpty(password));
    platform::CopyGbk(r.szNewPassword, OrEmpty(newPassword));
    platform::CopyGbk(r.szSignature, OrEmpty(signature));
    r.wFaceID = faceID;
    return r;
}

CMD_LS_SysAnswer CLogonCodec::EncodeSysAnswer(DWORD key1, DWORD key2, BOOL yes) {
    auto r = Zeroed<CMD_LS_SysAnswer>();
    r.dwKey1 = key1;
    r.dwKey2 = key2;
    // Any non-zero BOOL becomes 1; a plain cast to a byte would turn 256 into 0.
    r.cbAnswer = yes ? 1 : 0;
    return r;
}

CMD_LS_MsgBoxAnswer CLogonCodec::EncodeMsgBoxAnswer(DWORD key1, DWORD key2, BYTE button) {
    auto r = Zeroed<CMD_LS_MsgBoxAnswer>();
    r.dwKey1 = key1;
    r.dwKey2 = key2;
    r.cbButton = button;
    return r;
}

CMD_LS_ReportModule CLogonCodec::EncodeReportModule(DWORD value1, DWORD value2) {
    // The values are assigned by position, so the order of the record's fields matters here.
    return CMD_LS_ReportModule{value1, value2};
}

// ---- Main 100 ----

std::optional<tagLogonResult> CLogonCodec::DecodeLogonResult(WORD subCmdID, const void* data, WORD size) {
    auto result = Zeroed<tagLogonResult>();
    result.wSubCmdID = subCmdID;
    // The three success records share these field names but not a type, so a generic lambda copies
    // the common part. A field used here must exist in all three.
    auto common = [&result](const auto& r) {
        result.dwUserID = r.dwUserID;
        result.wFaceID = r.wFaceID;
        result.cbSex = r.cbSex;
        platform::CopyGbk(result.szAccount, platform::ReceivedText(r.szAccount));
        platform::CopyGbk(result.szEmail, platform::ReceivedText(r.szEmail));
        platform::CopyGbk(result.szProvince, platform::ReceivedText(r.szProvince));
        platform::CopyGbk(result.szCity, platform::ReceivedText(r.szCity));
        platform::CopyGbk(result.szDistrict, platform::ReceivedText(r.szDistrict));
        result.dwClientIP = r.dwClientIP;
    };
    switch (subCmdID) {
    case LS_SUB_LOGON_SUCCESS: {
        auto r = FixedRecord<CMD_LS_LogonSuccess>(data, size);
        if (!r) {
            return std::nullopt;
        }
        common(*r);
        return result;
    }
    case LS_SUB_LOGON_SUCCESS_KEY: {
        auto r = FixedRecord<CMD_LS_LogonSuccessKey>(data, size);
        if (!r) {
            return std::nullopt;
        }
        common(*r);
        // The password is set for this reply only and stays empty for the others; wSubCmdID tells
        // the caller which reply it was.
        platform::CopyGbk(result.szPassword, platform::ReceivedText(r->szPassword));
        return result;
    }
    case LS_SUB_LOGON_SUCCESS_QUISP: {
        auto r = FixedRecord<CMD_LS_LogonSuccessQuisp>(data, size);
        if (!r) {
            return std::nullopt;
        }
        common(*r);
        platform::CopyGbk(result.szQuispAccount, platform::ReceivedText(r->szQuispAccount));
        return result;
    }
    default:
        return std::nullopt;
    }
}

std::optional<tagTokenReply> CLogonCodec::DecodeToken(WORD subCmdID, const void* data, WORD size) {
    // The token may come without its terminator, or in a packet shorter than the record: it is read
    // up to the packet's end and never past its field.
    std::size_t tokenAt = 0;
    std::size_t tokenSize = 0;
    if (subCmdID == LS_SUB_TOKEN) {
        tokenAt = offsetof(CMD_LS_GetToken, szToken);
        tokenSize = sizeof(CMD_LS_GetToken::szToken);
    } else if (subCmdID == LS_SUB_TOKEN_QUISP) {
        tokenAt = offsetof(CMD_LS_GetTokenQuisp, szToken);
        tokenSize = sizeof(CMD_LS_GetTokenQuisp::szToken);
    } else {
        return std::nullopt;
    }
    // At least one byte of the token must be there. If the token began at byte 36, a packet of 36
    // would be refused and one of 40 would give up to four characters.
    if (data == nullptr || size <= tokenAt) {
        return std::nullopt;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    tagTokenReply reply{};
    // Reads the user ID from the start of the packet for both replies, so dwUserID must remain the
    // first field of both records.
    std::memcpy(&reply.dwUserID, bytes, sizeof(DWORD));
    // The limit is one less than the field, as its last byte is kept for the terminator.
    reply.strToken = platform::ReceivedText(bytes + tokenAt, size - tokenAt, tokenSize - 1);
    return reply;
}

// Never fails: a null packet gives an empty challenge, and a short one leaves the rest of Received
// as zeros. Received keeps the raw bytes, which EncodePswCardAnswer can return unchanged, while
// strText is the readable form.
tagPswCardChallenge CLogonCodec::DecodePswCard(const void* data, WORD size) {
    tagPswCardChallenge challenge{};
    if (data == nullptr) {
        return challenge;
    }
    std::memcpy(challenge.Received.data(), data, std::min<std::size_t>(size, challenge.Received.size()));
    challenge.strText = platform::ReceivedText(data, size, challenge.Received.size() - 1);
    return challenge;
}

std::optional<std::string> CLogonCodec::DecodeRegText(const void* data, WORD size) {
    auto r = FixedRecord<CMD_LS_RegText>(data, size);
    if (!r) {
        return std::nullopt;
    }
    // Must come before the string is built, which would otherwise read past a field without a
    // terminator.
    platform::SealReceivedText(r->szText);
    return std::string(r->szText);
}

std::optional<CMD_LS_UserExtra> CLogonCodec::DecodeUserExtra(const void* data, WORD size) {
    auto r = FixedRecord<CMD_LS_UserExtra>(data, size);
    if (r) {
        platform::SealReceivedText(r->szText);
    }
    return r;
}

// ---- Main 102 ----

std::optional<CMD_LS_LinkInfo> CLogonCodec::DecodeLinkInfo(const void* data, WORD size) {
    // Returned as received, like the user value and the exit ad below; a text field added to one
    // of these records would need sealing here.
    return FixedRecord<CMD_LS_LinkInfo>(data, size);
}

std::optional<CMD_LS_InfoChanged> CLogonCodec::DecodeInfoChanged(const void* data, WORD size) {
    auto r = FixedRecord<CMD_LS_InfoChanged>(data, size);
    if (r) {
        Seal(*r);
    }
    return r;
}

std::optional<CMD_LS_UserValue> CLogonCodec::DecodeUserValue(const void* data, WORD size) {
    return FixedRecord<CMD_LS_UserValue>(data, size);
}

std::optional<CMD_LS_ExitAd> CLogonCodec::DecodeExitAd(const void* data, WORD size) {
    return FixedRecord<CMD_LS_ExitAd>(data, size);
}

// ---- Main 200 ----

std::optional<tagSysMessage> CLogonCodec::DecodeSysMessage(const void* data, WORD size) {
    constexpr std::size_t head = sizeof(CMD_LS_SysMessageHead);
    // The lower bound must be tested first, because size - head is unsigned and would wrap for a
    // shorter packet.
    if (data == nullptr || size < head || size > head + LS_SYS_TEXT_MAX) {
        return std::nullopt;
    }
    CMD_LS_SysMessageHead h;
    std::memcpy(&h, data, head);
    // The stated length must match exactly: a wLength of 20 needs a packet of head + 20 bytes.
    // Anything shorter or longer is refused, not cut.
    if (h.wLength != size - head) {
        return std::nullopt;
    }
    return tagSysMessage{h.cbCloseLink, h.cbFlags,
                         platform::ReceivedText(static_cast<const BYTE*>(data) + head, h.wLength, h.wLength)};
}

std::optional<tagActionBox> CLogonCodec::DecodeActionBox(const void* data, WORD size) {
    constexpr std::size_t head = sizeof(CMD_LS_ActionBoxHead);
    if (data == nullptr || size < head) {
        return std::nullopt;
    }
    CMD_LS_ActionBoxHead h;
    std::memcpy(&h, data, head);
    // Unlike the plain system message, bytes may follow the text here, because the entries come
    // after it.
    if (head + h.wLength > size) {
        return std::nullopt;
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    tagActionBox box{
        h.cbCloseLink, h.dwStyle, platform::ReceivedText(bytes + head, h.wLength, h.wLength), {}};
    // The entries up to the end of the packet; one whose size is too small to hold its own head or
    // that would reach past the packet ends the list.
    std::size_t at = head + h.wLength;
    constexpr std::size_t entryHead = sizeof(CMD_LS_ActionEntryHead);
    // at never exceeds size, so the subtraction cannot wrap. The text check above establishes this
    // and the entry check below keeps it.
    while (size - at >= entryHead) {
        CMD_LS_ActionEntryHead e;
        std::memcpy(&e, bytes + at, entryHead);
        // The lower bound also guarantees progress, since an entry of size 0 would repeat forever.
        // Entries read before a bad one are kept and the box is still returned.
        if (e.wSize < entryHead || e.wSize > size - at) {
            break;
        }
        // wSize includes the entry's own head, so a wSize of entryHead + 5 carries 5 bytes of
        // text.
        const std::size_t textSize = e.wSize - entryHead;
        box.Entries.push_back(
            {e.dwAnswerID, e.cbAction, platform::ReceivedText(bytes + at + entryHead, textSize, textSize)});
        at += e.wSize;
    }
    return box;
}

std::optional<tagTimedMessage> CLogonCodec::DecodeTimedMessage(const void* data, WORD size) {
    constexpr std::size_t head = sizeof(CMD_LS_TimedMessageHead);
    if (data == nullptr || size < head || size > head + LS_SYS_TEXT_MAX) {
        return std::nullopt;
    }
    CMD_LS_TimedMessageHead h;
    std::memcpy(&h, data, head);
    // The same exact match as in DecodeSysMessage, with the display seconds as an extra field in
    // the head.
    if (h.wLength != size - head) {
        return std::nullopt;
    }
    return tagTimedMessage{
        h.cbSeconds, h.cbCloseLink, h.cbFlags,
        platform::ReceivedText(static_cast<const BYTE*>(data) + head, h.wLength, h.wLength)};
}

std::optional<tagWebOpenInfo> CLogonCodec::DecodeSysWeb(const void* data, WORD size) {
    auto r = FixedRecord<tagWebOpenInfo>(data, size);
    if (r) {
        Seal(*r);
    }
    return r;
}

std::optional<CMD_LS_SysDialog> CLogonCodec::DecodeSysDialog(const void* data, WORD size) {
    // Here the record is the upper limit: a shorter packet is accepted and its missing fields read
    // as 0, while a longer one is refused.
    if (data == nullptr || size > sizeof(CMD_LS_SysDialog)) {
        return std::nullopt;
    }
    auto r = Zeroed<CMD_LS_SysDialog>();
    std::memcpy(&r, data, size);
    platform::SealReceivedText(r.szText);
    return r;
}

std::optional<tagSysQuestion> CLogonCodec::DecodeSysQuestion(const void* data, WORD size) {
    constexpr std::size_t head = sizeof(CMD_LS_SysQuestionHead);
    // The text is a fixed field with no length in the head, so the packet must contain all of it,
    // however short the question is.
    if (data == nullptr || size < head + LS_SYS_TEXT_MAX) {
        return std::nullopt;
    }
    CMD_LS_SysQuestionHead h;
    std::memcpy(&h, data, head);
    const std::string text =
        platform::ReceivedText(static_cast<const BYTE*>(data) + head, LS_SYS_TEXT_MAX, LS_SYS_TEXT_MAX - 1);
    return tagSysQuestion{h.dwKey1, h.dwKey2, text};
}

std::optional<CMD_LS_MessageBoxEx> CLogonCodec::DecodeMessageBox(const void* data, WORD size,
                                                                 bool withCountdown) {
    // Both forms are returned as the longer record. The limit depends on the form, so a plain box
    // with extra bytes is refused instead of having them read as a countdown.
    const std::size_t most = withCountdown ? sizeof(CMD_LS_MessageBoxEx) : sizeof(CMD_LS_MessageBox);
    if (data == nullptr || size > most) {
        return std::nullopt;
    }
    auto r = Zeroed<CMD_LS_MessageBoxEx>();
    // Copying the plain form to the start of the longer record works only while MessageBox is its
    // first member. The countdown part then stays zero.
    std::memcpy(&r, data, size);
    Seal(r.MessageBox);
    return r;
}

// ---- Main 201 ----

std::optional<tagUpdateNotice> CLogonCodec::DecodeUpdateNotice(const void* data, WORD size) {
    constexpr std::size_t head = sizeof(CMD_LS_UpdateNoticeHead);
    if (data == nullptr || size < head) {
        return std::nullopt;
    }
    CMD_LS_UpdateNoticeHead h;
    std::memcpy(&h, data, head);
    // The sum is formed as a size_t, so three large lengths cannot wrap round to a matching size.
    if (head + h.wLength1 + h.wLength2 + h.wLength3 != size) {
        return std::nullopt;
    }
    const BYTE* text = static_cast<const BYTE*>(data) + head;
    tagUpdateNotice notice{h.cbAsk, h.cbType, h.cbFlag, {}, {}, {}};
    // The texts follow each other without separators. With lengths 5, 3 and 10 the packet is head
    // + 18 bytes, the version starts at text + 5 and the address at text + 8.
    notice.strFirstText = platform::ReceivedText(text, h.wLength1, h.wLength1);
    // A version over 259 characters or an address over 1023 is cut, but the notice is still
    // accepted.
    notice.strVersion = platform::ReceivedText(text + h.wLength1, h.wLength2, 259);
    notice.strAddress = platform::ReceivedText(text + h.wLength1 + h.wLength2, h.wLength3, 1023);
    return notice;
}

// ---- Sealing ----

void CLogonCodec::Seal(CMD_LS_TypeItem& r) {
    platform::SealReceivedText(r.szTypeName);
}
void CLogonCodec::Seal(CMD_LS_TypeItemEx& r) {
    Seal(r.TypeItem);
}
void CLogonCodec::Seal(CMD_LS_KindItem& r) {
    platform::SealReceivedText(r.szKindName);
    platform::SealReceivedText(r.szModuleName);
}
void CLogonCodec::Seal(CMD_LS_StationItem& r) {
    platform::SealReceivedText(r.szStationName);
}
void CLogonCodec::Seal(CMD_LS_ServerItem& r) {
    platform::SealReceivedText(r.szServerName);
}
void CLogonCodec::Seal(CMD_LS_ServerItemEx& r) {
    // Covers the inner server's name; the module name exists only in this longer form.
    Seal(r.ServerItem);
    platform::SealReceivedText(r.szModuleName);
}
void CLogonCodec::Seal(CMD_LS_SubStationServerItem& r) {
    Seal(r.ServerItem);
}
void CLogonCodec::Seal(CMD_LS_WebItem& r) {
    platform::SealReceivedText(r.szWebName);
    platform::SealReceivedText(r.szUrl);
}
void CLogonCodec::Seal(CMD_LS_InfoChanged& r) {
    platform::SealReceivedText(r.szPassword);
    platform::SealReceivedText(r.szSignature);
}
void CLogonCodec::Seal(tagWebOpenInfo& r) {
    platform::SealReceivedText(r.szUrl);
}
void CLogonCodec::Seal(CMD_LS_MessageBox& r) {
    platform::SealReceivedText(r.szTitle);
    platform::SealReceivedText(r.szText);
    // Code that loops up to cbButtonCount must stay inside Buttons, so a larger received count is
    // lowered to the maximum.
    r.cbButtonCount = std::min<BYTE>(r.cbButtonCount, LS_MSGBOX_BUTTONS_MAX);
    // Goes through the whole array and not just the counted buttons, so the unused entries end up
    // terminated as well.
    for (tagMsgBoxButton& button : r.Buttons) {
        platform::SealReceivedText(button.szCaption);
        Seal(button.WebInfo);
    }
}
