/*
 * Takes the packets of the room link apart and turns them into calls of the room's sink. Command
 * packets are routed by main and sub code, packets of the older family by one command byte and
 * often a type byte in front of the payload. A handler checks the length or decodes the record,
 * brings the users in m_Users up to date and then tells m_Sink, so the sink sees the new state.
 * Records that fail their checks give FALSE, with a few exceptions, while unknown commands are
 * passed over with TRUE. The seat allocation flag, set by the room mode record, decides which
 * table records get through later.
 */
#include "lobby/room/RoomDispatcher.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomReplySink.h"
#include "lobby/room/UserItem.h"
#include "platform/sys/Time.h"

#include <cstring>

namespace {

// Hands a decoded record on; a record that failed its checks fails the handler.
template <typename Decoded, typename Hand> BOOL Deliver(const Decoded& decoded, Hand hand) {
    // Only the decoding decides the result. What the callback does is not looked at, so a callback
    // that drops the record still leaves the handler with TRUE.
    if (!decoded) {
        return FALSE;
    }
    hand(*decoded);
    return TRUE;
}

const BYTE* Bytes(const void* data) {
    return static_cast<const BYTE*>(data);
}

// Copies the bytes instead of casting the pointer, because the value may lie at an odd offset,
// such as 1 behind a type byte. The caller must have checked that at + 4 bytes are there.
DWORD ReadDword(const void* data, std::size_t at = 0) {
    DWORD value;
    std::memcpy(&value, Bytes(data) + at, sizeof(value));
    return value;
}

// The low byte comes first: the bytes 34 12 (hex) give 0x1234. As with ReadDword, the length is
// the caller's duty.
WORD ReadWord(const void* data, std::size_t at = 0) {
    return static_cast<WORD>(Bytes(data)[at] | Bytes(data)[at + 1] << 8);
}

// Only http and https addresses of the server are ever opened: any other address is taken out
// before the record goes on, so that nothing downstream can open a path or a command.
void KeepWebAddressesOnly(tagActionBox& box) {
    // Only the address is emptied. The entry stays in the list, so the number and order of the
    // entries do not change for the sink.
    for (tagActionEntry& entry : box.Entries) {
        if (!IsWebAddress(entry.strAddress.c_str())) {
            entry.strAddress.clear();
        }
    }
}

// The same rule for the buttons of a message box. The button stays with an address of zeros, and
// the whole array is wiped so that nothing of the refused text is left behind the first zero.
void KeepWebAddressesOnly(CMD_LS_MessageBoxEx& box) {
    for (tagMsgBoxButton& button : box.MessageBox.Buttons) {
        if (!IsWebAddress(button.WebInfo.szUrl)) {
            std::memset(button.WebInfo.szUrl, 0, sizeof(button.WebInfo.szUrl));
        }
    }
}

} // namespace

// The check at the top serves all handlers below: past it, a size above zero means that data is
// not null, so they need to test the size only. A null pointer with size 0 is a valid empty record
// and does reach them.
BOOL CRoomDispatcher::OnSocketRead(DWORD command, const void* data, WORD size) {
    if (data == nullptr && size != 0) {
        return FALSE;
    }
    // The lowest byte of the command is the main code and the next one the sub code: 0x0397 gives
    // main 0x97 (151) and sub 3. The upper two bytes are ignored.
    const BYTE mainCmdID = static_cast<BYTE>(command & 0xFF);
    const BYTE subCmdID = static_cast<BYTE>((command >> 8) & 0xFF);
    switch (mainCmdID) {
    case GR_MAIN_LOGON:
        return OnLogonMessage(subCmdID, data, size);
    case GR_MAIN_CONFIG:
        return OnConfigMessage(subCmdID, data, size);
    case GR_MAIN_USER:
        return OnUserMessage(subCmdID, data, size);
    case GR_MAIN_TABLE:
        return OnTableMessage(subCmdID, data, size);
    case GR_MAIN_PROP:
        return OnPropMessage(subCmdID, data, size);
    case GR_MAIN_FRAME:
        return OnFrameMessage(subCmdID, data, size);
    case LS_MAIN_SYSTEM:
        return OnSystemMessage(subCmdID, data, size);
    case LS_MAIN_UPDATE:
        return OnUpdateMessage(subCmdID, data, size);
    default:
        return TRUE;
    }
}

// Looks the own user up by the logon id at each call instead of keeping a pointer, which would
// dangle once the user is removed. The result is null while the room does not hold that user.
CUserItem* CRoomDispatcher::OwnUser() {
    return m_Users.FindUserById(g_GlobalSettings.m_LogonUser.dwUserID);
}

// ---- Main 150 ----

BOOL CRoomDispatcher::OnLogonMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_LOGON_SUCCESS:
        // Only the length counts here; the contents of the record are not passed on.
        if (size < GR_MIN_LOGON_SUCCESS) {
            return FALSE;
        }
        m_Sink.OnLogonSuccess();
        return TRUE;
    case GR_SUB_LOGON_FINISH:
        if (size < GR_MIN_LOGON_FINISH) {
            return FALSE;
        }
        // The first two bytes are all the sink gets of this record.
        m_Sink.OnLogonFinish(ReadWord(data));
        return TRUE;
    default:
        return TRUE;
    }
}

// ---- Main 151 ----

BOOL CRoomDispatcher::OnConfigMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_ROOM_INFO:
        return Deliver(CRoomCodec::DecodeRoomInfo(data, size),
                       [this](const auto& v) { m_Sink.OnRoomInfo(v); });
    case GR_SUB_SCORE_COLUMNS: {
        // DecodeRecords takes the whole records and drops an incomplete one at the end, so this
        // case cannot fail: a packet shorter than one record gives an empty list. The user store
        // gets the columns before the sink, so that the sink can already rely on them there.
        const auto columns = CRoomCodec::DecodeRecords<CMD_GR_ScoreColumn>(data, size);
        m_Users.SetScoreColumns(columns.data(), static_cast<int>(columns.size()));
        m_Sink.OnScoreColumns(columns);
        return TRUE;
    }
    case GR_SUB_LIST_COLUMNS:
        m_Sink.OnListColumns(CRoomCodec::DecodeRecords<CMD_GR_ListColumn>(data, size));
        return TRUE;
    case GR_SUB_COLUMN_CAPTIONS: {
        // Same order as for the score columns: first the user store, then the sink.
        const auto captions = CRoomCodec::DecodeRecords<CMD_GR_ColumnCaption>(data, size);
        m_Users.SetColumnCaptions(captions.data(), static_cast<int>(captions.size()));
        m_Sink.OnColumnCaptions(captions);
        return TRUE;
    }
    case GR_SUB_ROOM_MODE:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_RoomMode>(data, size), [this](const auto& v) {
            // Remembered before the sink is told. OnTableMessage reads the flag to choose between
            // table status records and placeholder users.
            m_bSeatAllocation = v.cbSeatAllocation != 0;
            m_Sink.OnRoomMode(v);
        });
    case GR_SUB_BANK_FLAG:
    case GR_SUB_SEAT_BY_SERVER:
    case GR_SUB_PASSWORD_MODE:
        // The three flags share one form, a single byte, and the sink tells them apart by the sub
        // code.
        if (size < 1) {
            return FALSE;
        }
        m_Sink.OnRoomFlag(subCmdID, Bytes(data)[0]);
        return TRUE;
    default:
        return TRUE;
    }
}

// ---- Main 152 ----

BOOL CRoomDispatcher::OnUserEnter(const void* data, WORD size) {
    // The record is decoded straight into the slot the user store provides, and the sink gets a
    // reference to that stored user, not to a local copy. DecodeUserEnter can leave the slot
    // partly written when it fails, so a null result must end here, before the sink hears of the
    // user.
    CUserItem* stored =
        m_Users.EnterUser([&](CUserItem& slot) { return CRoomCodec::DecodeUserEnter(data, size, slot); });
    if (stored == nullptr) {
        return FALSE;
    }
    m_Sink.OnUserEnter(*stored);
    return TRUE;
}

BOOL CRoomDispatcher::OnUserLeave(const void* data, WORD size) {
    if (size < GR_MIN_USER_LEAVE) {
        return FALSE;
    }
    CUserItem* user = m_Users.FindUserById(ReadDword(data));
    // A leave for a user the room does not hold is no error; there is nothing to undo.
    if (user == nullptr) {
        return TRUE;
    }
    // The old place and status must be read before they are overwritten below, since they are the
    // sink's only way to learn from this call which chair became free.
    const WORD oldTable = user->m_wTableID;
    const BYTE oldChair = user->m_cbChairID;
    const BYTE oldStatus = user->m_cbStatus;
    user->m_wTableID = INVALID_TABLE;
    user->m_cbChairID = INVALID_CHAIR;
    user->m_cbStatus = US_NULL;
    // The sink is told before the user is removed, because it gets a reference into the user
    // store. At this point the user already shows no table, no chair and the null status.
    m_Sink.OnUserLeave(*user, oldTable, oldChair, oldStatus);
    m_Users.RemoveUser(user->m_dwUserID);
    return TRUE;
}

BOOL CRoomDispatcher::OnUserStatus(const void* data, WORD size) {
    return Deliver(CRoomCodec::DecodeFixed<CMD_GR_UserStatus>(data, size),
                   [this](const CMD_GR_UserStatus& s) {
                       CUserItem* user = m_Users.FindUserById(s.dwUserID);
                       // This return leaves only the callback; Deliver still answers TRUE, so a
                       // status for an unknown user is skipped without failing the packet.
                       if (user == nullptr) {
                           return;
                       }
                       // Kept for the sink, which needs both sides of the change. A user moving
                       // from table 2 to table 5 arrives with oldTable 2 and with 5 in m_wTableID.
                       const WORD oldTable = user->m_wTableID;
                       const BYTE oldChair = user->m_cbChairID;
                       const BYTE oldStatus = user->m_cbStatus;
                       user->m_cbStatus = s.cbStatus;
                       user->m_wTableID = s.wTableID;
                       user->m_cbChairID = s.cbChairID;
                       user->m_wNetDelay = s.wNetDelay;
                       m_Sink.OnUserStatus(*user, oldTable, oldChair, oldStatus);
                   });
}

BOOL CRoomDispatcher::OnUserScore(const void* data, WORD size) {
    DWORD userID = 0;
    const auto score = CRoomCodec::DecodeUserScore(data, size, &userID);
    if (!score) {
        return FALSE;
    }
    CUserItem* user = m_Users.FindUserById(userID);
    // A malformed record has failed above; an unknown user or a score the user store refuses is
    // skipped here instead. The sink hears only of scores that were stored.
    if (user != nullptr && m_Users.SetUserScore(user, score->data(), static_cast<int>(score->size()))) {
        m_Sink.OnUserScore(*user, *score);
    }
    return TRUE;
}

// The single-value records share one path, the lambda apply: check the decoded record, find the
// user, let the change function write the fields, then report the user with the sub code. A new
// record of this kind needs its case here and also in the list of OnUserMessage that leads here.
BOOL CRoomDispatcher::OnUserValues(BYTE subCmdID, const void* data, WORD size) {
    // Each record starts with the user id; a user the room does not hold leaves it without effect.
    auto apply = [&](auto record, auto change) {
        if (!record) {
            return FALSE;
        }
        CUserItem* user = m_Users.FindUserById(record->dwUserID);
        if (user == nullptr) {
            // The face record is the exception: for an unknown user it fails the handler, while
            // the other records are skipped with TRUE.
            return subCmdID == GR_SUB_USER_FACE ? FALSE : TRUE;
        }
        change(*user, *record);
        m_Sink.OnUserChanged(*user, subCmdID);
        return TRUE;
    };
    switch (subCmdID) {
    case GR_SUB_USER_MEMBER:
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserMember>(data, size),
                     [](CUserItem& u, const CMD_GR_UserMember& r) { CRoomCodec::ApplyMember(u, r); });
    case GR_SUB_USER_FACE:
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserFace>(data, size),
                     [](CUserItem& u, const CMD_GR_UserFace& r) { u.m_wFace = r.wFace; });
    case GR_SUB_USER_WEALTH:
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserWealth>(data, size),
                     [this](CUserItem& u, const CMD_GR_UserWealth& r) {
                         u.m_lGrowValue = r.lGrowValue;
                         u.m_lGrowLevel = r.cbGrowLevel;
                         u.m_lGrowValueEx = r.lGrowValueEx;
                         // Both pointers come from the same user store, so comparing addresses is
                         // enough to recognise the own user. This call runs inside the change
                         // function and so reaches the sink before the general OnUserChanged for
                         // the same record.
                         if (&u == OwnUser()) {
                             m_Sink.OnOwnWealth(r);
                         }
                     });
    case GR_SUB_USER_EXTRA1:
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserExtra1>(data, size),
                     [](CUserItem& u, const CMD_GR_UserExtra1& r) {
                         u.m_lExtraValue1 = r.lValue[0];
                         u.m_lExtraValue2 = r.lValue[1];
                     });
    case GR_SUB_USER_EXTRA2:
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserExtra2>(data, size),
                     [](CUserItem& u, const CMD_GR_UserExtra2& r) {
                         // The length is taken from the destination, so the array in the record
                         // must be at least as large as m_lGloryFlags.
                         std::memcpy(u.m_lGloryFlags, r.lValue, sizeof(u.m_lGloryFlags));
                     });
    case GR_SUB_USER_EXTRA3:
        // The explicit minimum lets a shorter form of the record through; DecodeFixed fills the
        // bytes that did not arrive with zeros.
        return apply(CRoomCodec::DecodeFixed<CMD_GR_UserExtra3>(data, size, GR_MIN_USER_EXTRA3),
                     [](CUserItem& u, const CMD_GR_UserExtra3& r) { u.m_lGrowRank = r.lValue; });
    default:
        return TRUE;
    }
}

BOOL CRoomDispatcher::OnUserMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_USER_ENTER:
        return OnUserEnter(data, size);
    case GR_SUB_USER_LEAVE:
        return OnUserLeave(data, size);
    case GR_SUB_USER_STATUS:
        return OnUserStatus(data, size);
    case GR_SUB_USER_SCORE:
        return OnUserScore(data, size);
    case GR_SUB_INVITE: {
        if (size < GR_MIN_INVITE) {
            return FALSE;
        }
        // An invitation from a user who is not in the room is dropped without failing the packet.
        if (CUserItem* inviter = m_Users.FindUserById(ReadDword(data))) {
            m_Sink.OnInvite(*inviter);
        }
        return TRUE;
    }
    case GR_SUB_FIND_USER_RESULT:
        if (size < GR_MIN_FIND_RESULT) {
            return FALSE;
        }
        return Deliver(CRoomCodec::DecodeFindUserResult(data, size),
                       [this](const auto& v) { m_Sink.OnFindUserResult(v); });
    case GR_SUB_TRANSFER_RESULT:
    case GR_SUB_SAFEBOX_RESULT:
    case GR_SUB_SAFEBOX_GUARD: {
        // Each of the three bank records has its own minimum length. The bytes go on undecoded, so
        // the sink must read them by sub code and size.
        const WORD least = subCmdID == GR_SUB_TRANSFER_RESULT  ? GR_MIN_TRANSFER_RESULT
                           : subCmdID == GR_SUB_SAFEBOX_RESULT ? GR_MIN_SAFEBOX_RESULT
                                                               : GR_MIN_SAFEBOX_GUARD;
        if (size < least) {
            return FALSE;
        }
        m_Sink.OnBankRecord(subCmdID, data, size);
        return TRUE;
    }
    case GR_SUB_BANK_BALANCE:
        if (size < GR_MIN_BANK_BALANCE) {
            return FALSE;
        }
        // The four bytes are taken as a signed number: FFFFFFFF (hex) arrives as -1.
        m_Sink.OnBankBalance(static_cast<LONG>(ReadDword(data)));
        return TRUE;
    case GR_SUB_SEAT_PROPOSAL:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_SeatProposal>(data, size),
                       [this](const auto& v) { m_Sink.OnSeatProposal(v); });
    case GR_SUB_VOIP_INVITE:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VoipInvite>(data, size),
                       [this](const auto& v) { m_Sink.OnVoipInvite(v); });
    case GR_SUB_VOIP_CANCEL:
        // A cancel too short to say who sent it cancels nothing.
        if (data != nullptr && size >= sizeof(DWORD)) {
            m_Sink.OnVoipCancel(ReadDword(data));
        }
        return TRUE;
    case GR_SUB_VOIP_ANSWER:
        // The answer, ready and hang-up records may be shorter than their structures, down to the
        // given minimum. Fields beyond the received bytes read as zero in the sink.
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VoipAnswer>(data, size, GR_MIN_VOIP_ANSWER),
                       [this](const auto& v) { m_Sink.OnVoipAnswer(v); });
    case GR_SUB_VOIP_READY:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VoipReady>(data, size, GR_MIN_VOIP_READY),
                       [this](const auto& v) { m_Sink.OnVoipReady(v); });
    case GR_SUB_VOIP_HANGUP:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VoipHangUp>(data, size, GR_MIN_VOIP_HANGUP),
                       [this](const auto& v) { m_Sink.OnVoipHangUp(v); });
    case GR_SUB_USER_MEMBER:
    case GR_SUB_USER_FACE:
    case GR_SUB_USER_WEALTH:
    case GR_SUB_USER_EXTRA1:
    case GR_SUB_USER_EXTRA2:
    case GR_SUB_USER_EXTRA3:
        return OnUserValues(subCmdID, data, size);
    case GR_SUB_VERIFY_CODE:
        // Both forms of the verify code end in the same sink call. The null key marks the form
        // that carries none.
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VerifyCode>(data, size),
                       [this](const auto& v) { m_Sink.OnVerifyCode(v, nullptr); });
    case GR_SUB_VERIFY_CODE2:
        // The key pointer leads into the decoded record, which lives only for this call, so the
        // sink must copy the value if it needs it later.
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_VerifyCode2>(data, size),
                       [this](const auto& v) { m_Sink.OnVerifyCode(v.Code, &v.dwKey); });
    case GR_SUB_MAIL_NOTICE:
        if (size < GR_MIN_MAIL_NOTICE) {
            return FALSE;
        }
        m_Sink.OnMailNotice(static_cast<LONG>(ReadDword(data)));
        return TRUE;
    case GR_SUB_MAIL_ITEM:
        return Deliver(CRoomCodec::DecodeFixed<tagMailInfo>(data, size),
                       [this](const auto& v) { m_Sink.OnMailItem(v); });
    case GR_SUB_MAIL_RESULT:
        return Deliver(CRoomCodec::DecodeFixed<tagMailResult>(data, size, GR_MIN_MAIL_RESULT),
                       [this](const auto& v) { m_Sink.OnMailResult(v); });
    case GR_SUB_MISSION_TIP:
        // Only the minimum length is checked here; the sink gets the raw bytes.
        if (size < GR_MIN_MISSION_TIP) {
            return FALSE;
        }
        m_Sink.OnMissionTip(data, size);
        return TRUE;
    default:
        return TRUE;
    }
}

// ---- Main 153 ----

BOOL CRoomDispatcher::OnTableMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_TABLE_STATUS:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_TableStatus>(data, size), [this](const auto& v) {
            // While the room allocates seats, table status records have no effect. They are still
            // decoded first, so a record that is too short fails in either mode.
            if (!m_bSeatAllocation) {
                m_Sink.OnTableStatus(v);
            }
        });
    case GR_SUB_MOBILE_MESSAGE:
        if (size < GR_MIN_MOBILE_MESSAGE) {
            return FALSE;
        }
        m_Sink.OnMobileMessage(static_cast<LONG>(ReadDword(data)));
        return TRUE;
    case GR_SUB_PLACEHOLDER_USERS:
        // The counterpart to the table status: these records count only while seats are allocated.
        // The flag is tested before decoding, so without allocation even a malformed record gives
        // TRUE.
        if (!m_bSeatAllocation) {
            return TRUE;
        }
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_PlaceholderUsers>(data, size),
                       [this](const auto& v) { m_Sink.OnPlaceholderUsers(v); });
    case GR_SUB_GOLD_TABLE:
        return Deliver(CRoomCodec::DecodeGoldTable(data, size),
                       [this](const auto& v) { m_Sink.OnGoldTable(v); });
    case GR_SUB_MSG_BOARD:
    case GR_SUB_BLESSING_TABLE:
    case GR_SUB_MATCH_TABLE:
        // The message board has a minimum of its own, the other two share one. All three go on as
        // raw bytes with their sub code.
        if (size < (subCmdID == GR_SUB_MSG_BOARD ? GR_MIN_MSG_BOARD : GR_MIN_BLESSING_TABLE)) {
            return FALSE;
        }
        m_Sink.OnTableRecord(subCmdID, data, size);
        return TRUE;
    default:
        return TRUE;
    }
}

// ---- Main 154 ----

BOOL CRoomDispatcher::OnPropAvatar(BYTE subCmdID, const void* data, WORD size) {
    std::string text;
    const auto head = CRoomCodec::DecodePropAvatar(data, size, &text);
    if (!head) {
        return FALSE;
    }
    CUserItem* source = m_Users.FindUserById(head->dwSourceUserID);
    CUserItem* target = m_Users.FindUserById(head->dwTargetUserID);
    // Both users must be in the room, because the record for the sink names them by their indexes
    // there. Unlike most user records, an unknown user fails the handler here.
    if (source == nullptr || target == nullptr) {
        return FALSE;
    }
    // Zeroed first because the copy of the text below brings no ending zero of its own. The field
    // must therefore be larger than the longest text the decoder gives, which is 63 bytes.
    tagPropAvatarRecord record{};
    record.wSourceUserIndex = source->m_wUserIndex;
    record.wTargetUserIndex = target->m_wUserIndex;
    record.dwPropID = head->dwPropID;
    std::memcpy(record.szText, text.data(), text.size());
    m_Sink.OnPropAvatar(subCmdID, record, *source, *target);
    return TRUE;
}

BOOL CRoomDispatcher::OnPropMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_PROP_EFFECT:
        if (size < GR_MIN_PROP_EFFECT) {
            return FALSE;
        }
        // DecodeFixed demands the whole head, so the subtraction cannot go below zero: a packet 10
        // bytes longer than the head passes on 10 bytes, one of exactly the head's length passes
        // on 0. The tail is not copied and points into the received packet.
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_PropEffectHead>(data, size), [&](const auto& v) {
            m_Sink.OnPropEffect(v, Bytes(data) + sizeof(v), static_cast<WORD>(size - sizeof(v)));
        });
    case GR_SUB_PROP_CHECK:
        if (size < GR_MIN_PROP_CHECK) {
            return FALSE;
        }
        m_Sink.OnPropCheck(ReadDword(data));
        return TRUE;
    case GR_SUB_PROP_LIST:
    case GR_SUB_PROP_LIST_EX:
        // The sub code goes into the decoder because both list forms share it, and the sink can
        // tell them apart by cbSubCmdID.
        return Deliver(CRoomCodec::DecodePropList(subCmdID, data, size),
                       [this](const auto& v) { m_Sink.OnPropList(v); });
    case GR_SUB_PROP_LEVEL:
        if (size < 1) {
            return FALSE;
        }
        m_Sink.OnPropLevel(Bytes(data)[0]);
        return TRUE;
    case GR_SUB_PROP_AVATAR:
    case GR_SUB_PROP_ANIMATION:
        return OnPropAvatar(subCmdID, data, size);
    case GR_SUB_PROP_QUESTION:
        return Deliver(CRoomCodec::DecodePropQuestion(data, size),
                       [this](const auto& v) { m_Sink.OnPropQuestion(v); });
    case GR_SUB_PROP_SERVICE:
        return Deliver(CRoomCodec::DecodeFixed<CMD_GR_PropService>(data, size),
                       [this](const auto& v) { m_Sink.OnPropService(v); });
    default:
        return TRUE;
    }
}

// ---- Main 155 ----

BOOL CRoomDispatcher::OnFrameMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_FRAME_DIALOG:
        // Here the length has an upper limit and no lower one. An empty record goes through, and
        // its data pointer may then be null.
        if (size > GR_MAX_FRAME_DIALOG) {
            return FALSE;
        }
        m_Sink.OnFrameDialog(data, size);
        return TRUE;
    case GR_SUB_FRAME_CLOSE_TEXT:
        // Again only an upper limit, with an empty text allowed.
        if (size > GR_MAX_FRAME_CLOSE_TEXT) {
            return FALSE;
        }
        m_Sink.OnFrameCloseText(data, size);
        return TRUE;
    default:
        return TRUE;
    }
}

// ---- Mains 200 and 201 ----

BOOL CRoomDispatcher::OnSystemMessage(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case LS_SUB_SYS_MESSAGE:
        return Deliver(CLogonCodec::DecodeSysMessage(data, size),
                       [this](const auto& v) { m_Sink.OnSysMessage(v); });
    case LS_SUB_SYS_ACTION_BOX:
        // The callback takes the box by value, since Deliver hands out a const record and the
        // filter has to change it. The sink sees only the filtered copy.
        return Deliver(CLogonCodec::DecodeActionBox(data, size), [this](auto v) {
            KeepWebAddressesOnly(v);
            m_Sink.OnActionBox(v);
        });
    case LS_SUB_SYS_TIMED_MESSAGE:
        return Deliver(CLogonCodec::DecodeTimedMessage(data, size),
                       [this](const auto& v) { m_Sink.OnTimedMessage(v); });
    case LS_SUB_SYS_WEB:
        return Deliver(CLogonCodec::DecodeSysWeb(data, size), [this](const auto& v) {
            // Here the address is the whole point of the record, so a refused one drops the record
            // altogether, while the handler still returns TRUE.
            if (IsWebAddress(v.szUrl)) {
                m_Sink.OnSysWeb(v);
            }
        });
    case LS_SUB_SYS_DIALOG:
        return Deliver(CLogonCodec::DecodeSysDialog(data, size),
                       [this](const auto& v) { m_Sink.OnSysDialog(v); });
    case LS_SUB_ROOM_MSGBOX_EX:
    case LS_SUB_MSGBOX: {
        // The two sub codes differ in form, and this flag tells both the decoder and the sink
        // which one it is.
        const bool withCountdown = subCmdID == LS_SUB_ROOM_MSGBOX_EX;
        return Deliver(CLogonCodec::DecodeMessageBox(data, size, withCountdown), [&](auto v) {
            KeepWebAddressesOnly(v);
            m_Sink.OnMessageBox(v, withCountdown);
        });
    }
    case LS_SUB_SYS_QUESTION:
        return Deliver(CLogonCodec::DecodeSysQuestion(data, size),
                       [this](const auto& v) { m_Sink.OnSysQuestion(v); });
    default:
        return TRUE;
    }
}

BOOL CRoomDispatcher::OnUpdateMessage(BYTE subCmdID, const void* data, WORD size) {
    if (subCmdID != LS_SUB_UPDATE_NOTICE) {
        return TRUE;
    }
    return Deliver(CRoomCodec::DecodeRoomUpdateNotice(data, size),
                   [this](const auto& v) { m_Sink.OnUpdateNotice(v); });
}

// ---- The older family ----

BOOL CRoomDispatcher::OnSocketReadShort(DWORD command, const void* data, WORD size) {
    // Same guard as in OnSocketRead, for the handlers of the older family.
    if (data == nullptr && size != 0) {
        return FALSE;
    }
    // This family has no sub code. Only the lowest command byte is used, and the handlers for
    // user, notice, administrator and net check records read their kind from the first payload
    // byte.
    switch (static_cast<BYTE>(command & 0xFF)) {
    case GR_OLD_GAME_DATA:
    case GR_OLD_TABLE_CHAT:
    case GR_OLD_MSG8:
    case GR_OLD_GAME_DATA_TO_USERS:
    case GR_OLD_FRAME_CHANNEL:
        // Passed on unread and without a length check, so the receiver has to do its own checks
        // and accept an empty packet.
        m_Sink.OnFrameRelay(static_cast<BYTE>(command), data, size);
        return TRUE;
    case GR_OLD_USER:
        return OnOldUser(data, size);
    case GR_OLD_ROOM_CHAT: {
        std::string text;
        const auto head = CRoomCodec::DecodeRoomChat(data, size, &text);
        if (!head) {
            return FALSE;
        }
        CUserItem* sender = m_Users.FindUserByIndex(head->wSenderIndex);
        // Chat from a sender the room does not hold is dropped, as the sink needs a user to name.
        if (sender != nullptr) {
            // Null stands for two cases: the text is addressed to nobody in particular, or the
            // addressee is not in the room.
            CUserItem* addressee = head->wTargetIndex == INVALID_USER_INDEX
                                       ? nullptr
                                       : m_Users.FindUserByIndex(head->wTargetIndex);
            m_Sink.OnRoomChat(*sender, addressee,
                              RGB(head->cbColour[0], head->cbColour[1], head->cbColour[2]), text);
        }
        return TRUE;
    }
    case GR_OLD_NOTICE:
        return OnOldNotice(data, size);
    case GR_OLD_ADMIN:
        return OnOldAdmin(data, size);
    case GR_OLD_NET_CHECK:
        return OnOldNetCheck(data, size);
    case GR_OLD_ECHO26: {
        const auto answer = CRoomCodec::AnswerEcho(data, size);
        // A request that cannot be answered is ignored with TRUE, whereas a bad ping in
        // OnOldNetCheck fails the packet.
        if (answer) {
            m_Sink.SendShortAnswer(GR_OLD_ECHO26, *answer);
        }
        return TRUE;
    }
    case GR_OLD_FILE_TRANSFER:
        // The head is two DWORDs. A packet of 20 bytes passes on 12 bytes behind it, one of
        // exactly 8 passes on none.
        if (size < 8) {
            return FALSE;
        }
        m_Sink.OnFileTransfer(ReadDword(data), ReadDword(data, 4), Bytes(data) + 8,
                              static_cast<WORD>(size - 8));
        return TRUE;
    case GR_OLD_CHAT_CHANNEL:
        m_Sink.OnChatChannel(data, size);
        return TRUE;
    default:
        return TRUE;
    }
}

BOOL CRoomDispatcher::OnOldUser(const void* data, WORD size) {
    if (size < 1) {
        return FALSE;
    }
    const BYTE type = Bytes(data)[0];
    switch (type) {
    case GR_OLD_USER_SIT_RESULT:
    case GR_OLD_USER_LOOKON_RESULT:
        // One type byte and the DWORD behind it, read at the odd offset 1.
        if (size < 5) {
            return FALSE;
        }
        m_Sink.OnSitResult(type, ReadDword(data, 1));
        return TRUE;
    case GR_OLD_USER_TYPE12:
        if (size < 3) {
            return FALSE;
        }
        // Exactly two bytes go on, however long the packet is.
        m_Sink.OnOldUserRelay(type, nullptr, Bytes(data) + 1, 2);
        return TRUE;
    case GR_OLD_USER_SCORE: {
        if (size < 3) {
            return FALSE;
        }
        // The user's index lies in bytes 1 and 2, and the rest goes on as it came. With exactly 3
        // bytes the rest is empty; without the user nothing is relayed.
        if (CUserItem* user = m_Users.FindUserByIndex(ReadWord(data, 1))) {
            m_Sink.OnOldUserRelay(type, user, Bytes(data) + 3, static_cast<WORD>(size - 3));
        }
        return TRUE;
    }
    case GR_OLD_USER_KICKED:
        // All that follows the type byte goes on, which may be nothing when the packet holds only
        // the type.
        m_Sink.OnOldUserRelay(type, nullptr, Bytes(data) + 1, static_cast<WORD>(size - 1));
        return TRUE;
    default:
        return TRUE;
    }
}

BOOL CRoomDispatcher::OnOldNotice(const void* data, WORD size) {
    if (size < 1) {
        return FALSE;
    }
    const BYTE type = Bytes(data)[0];
    // The test relies on the notice types forming one unbroken run from GR_NOTICE_ROOM to
    // GR_NOTICE_WEB. A new type outside that run would be skipped here.
    if (type < GR_NOTICE_ROOM || type > GR_NOTICE_WEB) {
        return TRUE;
    }
    const std::string text = CRoomCodec::TextFrom(data, size, 1);
    // For a web notice the text itself is the address, so anything but http or https is dropped
    // before the sink could open it.
    if (type == GR_NOTICE_WEB && !IsWebAddress(text.c_str())) {
        return TRUE;
    }
    m_Sink.OnNotice(type, text);
    return TRUE;
}

BOOL CRoomDispatcher::OnOldAdmin(const void* data, WORD size) {
    if (size < 1) {
        return FALSE;
    }
    switch (Bytes(data)[0]) {
    case GR_ADMIN_CHECK_RESULT:
        if (size < 5) {
            return FALSE;
        }
        // The whole DWORD is tested, so any value other than zero counts as yes.
        m_Sink.OnAdminCheck(ReadDword(data, 1) != 0);
        return TRUE;
    case GR_ADMIN_SYSTEM_TEXT:
        // The null user marks a text of the system, in contrast to the user text below.
        m_Sink.OnAdminText(nullptr, CRoomCodec::TextFrom(data, size, 1));
        return TRUE;
    case GR_ADMIN_RIGHTS: {
        if (size < 5) {
            return FALSE;
        }
        const DWORD rights = ReadDword(data, 1);
        // The rights are stored in the own user only if the room holds that user already. The sink
        // gets them in either case, as a value.
        if (CUserItem* own = OwnUser()) {
            own->m_dwRight = rights;
        }
        m_Sink.OnOwnRights(rights);
        return TRUE;
    }
    case GR_ADMIN_USER_TEXT: {
        if (size < 5) {
            return FALSE;
        }
        if (CUserItem* user = m_Users.FindUserByIndex(ReadWord(data, 1))) {
            // The index is read from bytes 1 and 2 and the text starts at byte 5, which is why at
            // least 5 bytes are required. A text from an unknown user is dropped.
            m_Sink.OnAdminText(user, CRoomCodec::TextFrom(data, size, 5));
        }
        return TRUE;
    }
    default:
        return TRUE;
    }
}

BOOL CRoomDispatcher::OnOldNetCheck(const void* data, WORD size) {
    if (size < 1) {
        return FALSE;
    }
    switch (Bytes(data)[0]) {
    case GR_NET_PING: {
        // The answer goes back under the same command, with the two DWORDs of the ping unchanged;
        // a ping too short for them gives no answer and fails.
        const auto answer = CRoomCodec::AnswerPing(data, size);
        if (!answer) {
            return FALSE;
        }
        m_Sink.SendShortAnswer(GR_OLD_NET_CHECK, *answer);
        return TRUE;
    }
    case GR_NET_RESULT:
        // Type byte, a WORD at 1 and a DWORD at 3: 1 + 2 + 4 = 7 bytes.
        if (size < 7) {
            return FALSE;
        }
        m_Sink.OnNetCheckResult(ReadWord(data, 1), ReadDword(data, 3));
        return TRUE;
    case GR_NET_PROBE_ECHO: {
        if (size < 5) {
            return FALSE;
        }
        if (CUserItem* own = OwnUser()) {
            // The echo carries a tick count, and its distance from now is the delay. The unsigned
            // subtraction also holds when the counter wraps in between: sent at FFFFFFF0 and back
            // at 00000010 (hex) gives 32 milliseconds.
            own->m_wNetDelay = static_cast<WORD>(GetTickCount() - ReadDword(data, 1));
            m_Sink.OnOwnDelay(*own);
        }
        return TRUE;
    }
    default:
        return TRUE;
    }
}
