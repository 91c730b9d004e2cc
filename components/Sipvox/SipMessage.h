#pragma once
// One message of the signalling line the agent speaks with its proxy: a start line, header lines
// "Name: value", and an empty line, each line ended by CR LF; no body. A request's start line is
// "METHOD target SIP/2.0", a response's "SIP/2.0 code reason".

#include <map>
#include <optional>
#include <string>

struct SipMessage {
    std::string method; // empty in a response
    std::string target;
    int code = 0;       // 0 in a request
    std::string reason;
    std::map<std::string, std::string> headers;

    std::string Header(const std::string& name) const;
    std::string Format() const;
    // The message at the start of `buffer`, taken out of it; nothing while it is incomplete. A
    // malformed message is taken out and read as an empty one.
    static std::optional<SipMessage> Take(std::string& buffer);
    static SipMessage Request(const std::string& method, const std::string& target);
};
