#pragma once
// The core's look-on rules: who may watch the local player, by the LookonFlag bits per kind of
// looker-on (liked, disliked, same club, same address, opposite and same gender, everybody; the
// first kind that applies and has a bit set decides, the default decides for the rest), and the
// lookers-on a game of kind 5 lets watch again at each game's start. The flag and its default are
// the core's, reached through IQuilletPartHost.

#include "platform/base/Types.h"

class IQuilletPartHost;

class CQuilletLookon {
public:
    static constexpr int kMaxExceptions = 64;

    explicit CQuilletLookon(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletLookon(const CQuilletLookon&) = delete;
    CQuilletLookon& operator=(const CQuilletLookon&) = delete;

    // Whether the user may watch; the default for everybody (0xFFFF) and for an unknown user.
    BOOL IsAllowed(WORD userIndex);
    // Whether the user's club (up to its first "(") is the local player's.
    BOOL IsSameClub(WORD userIndex);
    void AddException(WORD userIndex);
    void RemoveException(WORD userIndex);
    BOOL IsException(WORD userIndex) const;
    void ClearExceptions() { m_cbExceptionCount = 0; }

private:
    IQuilletPartHost& m_Host;
    WORD m_Exceptions[kMaxExceptions] = {};
    BYTE m_cbExceptionCount = 0;
};
