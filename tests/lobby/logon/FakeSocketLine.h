/*
 * Plays the part of a socket for code that talks to ISocketLine, without any network. ConnectHost
 * only takes the state as far as connecting; a test sets m_nState to connected itself, and until
 * then SendCommand fails and records nothing. Close puts the state back to idle but leaves the
 * recorded hosts and commands for checking.
 */
#pragma once
// A link that keeps what was sent on it and is connected, refused or idle as the test says.

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/link/LinkProtocol.h"

#include <string>
#include <vector>

class CFakeSocketLine : public ISocketLine {
public:
    struct Sent {
        BYTE main;
        BYTE sub;
        std::vector<BYTE> payload;
    };
    int m_nState = LINK_STATE_IDLE;
    DWORD m_dwSendIdle = 0;
    DWORD m_dwRecvIdle = 0;
    BOOL m_bConnectResult = TRUE;
    std::vector<std::string> m_Hosts;
    std::vector<Sent> m_Sent;
    int m_nCloses = 0;

    int GetState() override { return m_nState; }
    DWORD GetSendIdleTime() override { return m_dwSendIdle; }
    DWORD GetRecvIdleTime() override { return m_dwRecvIdle; }
    BOOL ConnectHost(LPCSTR host, WORD) override {
        // Recorded before the result is looked at, so refused attempts are listed too; host must
        // not be null.
        m_Hosts.push_back(host);
        if (!m_bConnectResult) {
            return FALSE;
        }
        m_nState = LINK_STATE_CONNECTING;
        return TRUE;
    }
    BOOL ConnectAddress(DWORD, WORD) override { return FALSE; }
    BOOL SendCommand(const void* payload, WORD size, BYTE main, BYTE sub, BYTE) override {
        if (m_nState != LINK_STATE_CONNECTED) {
            return FALSE;
        }
        const BYTE* p = static_cast<const BYTE*>(payload);
        // Copies the bytes, so the caller's buffer may go; the null pointer and size 0 from
        // SendCommandOnly give an empty payload.
        m_Sent.push_back({main, sub, std::vector<BYTE>(p, p + size)});
        return TRUE;
    }
    BOOL SendCommandOnly(BYTE main, BYTE sub, BYTE flag) override {
        return SendCommand(nullptr, 0, main, sub, flag);
    }
    BOOL SendShort(BYTE, const void*, WORD) override { return FALSE; }
    BOOL Close(BOOL, int) override {
        m_nState = LINK_STATE_IDLE;
        ++m_nCloses;
        return TRUE;
    }

    // Leaves payloads out: main 1 with sub 2 reads "1/2".
    std::vector<std::string> SentCommands() const {
        std::vector<std::string> out;
        for (const Sent& s : m_Sent) {
            out.push_back(std::to_string(s.main) + "/" + std::to_string(s.sub));
        }
        return out;
    }
};
