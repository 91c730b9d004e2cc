#pragma once
// The records of a voice call between two rooms' users, byte for byte as they travel
// (little-endian, packed). The room relays them and the voice window reads them, so they sit
// below both.

#include "platform/base/Types.h"

#pragma pack(push, 1)

struct CMD_GR_VoipInvite {
    DWORD dwUserID;
    DWORD dwPartnerID; // 0: a telephone call
    BYTE cbStatus;     // received: 0 is a status for the voice-chat window
    BYTE cbRest[128];
};
static_assert(sizeof(CMD_GR_VoipInvite) == 137);

struct CMD_GR_VoipCancel {
    DWORD dwUserID;
    DWORD dwPartnerID;
};
static_assert(sizeof(CMD_GR_VoipCancel) == 8);

struct CMD_GR_VoipAnswer {
    DWORD dwUserID;
    DWORD dwPartnerID;
    BYTE cbRest1[80];
    BYTE cbAccept; // at 88
    BYTE cbRest2[2];
};
static_assert(sizeof(CMD_GR_VoipAnswer) == 91);

struct CMD_GR_VoipReady {
    DWORD dwUserID;
    char szVoiceAccount[16];
    DWORD dwPartnerID;
    BYTE cbFlag;
};
static_assert(sizeof(CMD_GR_VoipReady) == 25);

struct CMD_GR_VoipHangUp {
    DWORD dwUserID;
    DWORD dwPartnerID;
    BYTE cbEndCall; // a receiving room ends the call only when it is not 0
};
static_assert(sizeof(CMD_GR_VoipHangUp) == 9);

#pragma pack(pop)
