#pragma once
// One one-shot request to the log-on server: queued while the link is not connected, run (its
// request sent) once it is.

#include <string>

class ISocketLine;

// The only link type there is: the log-on link.
constexpr int MISSION_LINK_LOGON = 1;

class CMissionBase {
public:
    explicit CMissionBase(ISocketLine* link) : m_pSocketLine(link) {}
    virtual ~CMissionBase() = default;
    CMissionBase(const CMissionBase&) = delete;
    CMissionBase& operator=(const CMissionBase&) = delete;

    // Sends the request; 1 when it sent, 0 when there was nothing to send.
    virtual int Execute() = 0;
    // What the request asks for, in the user's words: told to the user when it could not be sent.
    virtual std::string GetTitle() const = 0;

    int m_nLinkType = MISSION_LINK_LOGON;

protected:
    ISocketLine* m_pSocketLine;
};
