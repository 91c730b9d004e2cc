// A second voice agent in a process of its own, for the tests and the benchmark: the component as
// the lobby loads it, driven by lines on standard input, its events written as lines on standard
// output. Its sound goes where SDL_AUDIODRIVER and the disk driver's files say.
//
//   logon ACCOUNT PASSWORD PROXY | codecs LIST... | call TARGET | answer | hangup | logoff |
//   remote | quit
// Events: "state CODE TEXT", "notify KIND NUMBER"; answers: "result N", "remote PARTY".

#include "lobby/core/loaders/SipAgentHelper.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

std::mutex g_Output;

void Say(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_Output);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class PrintingSink : public ISipAgentSink {
public:
    void OnAgentState(LONG code, LPCSTR text) override {
        Say("state " + std::to_string(code) + " " + (text != nullptr ? text : ""));
    }
    void OnAgentNotify(LONG kind, const char* const[5], const LONG numbers[6]) override {
        Say("notify " + std::to_string(kind) + " " + std::to_string(numbers[0]));
    }
};

} // namespace

int main() {
    PrintingSink sink;
    CSipAgentHelper helper;
    if (!helper.Create(&sink) || helper.GetInterface()->Initialize() != 0) {
        Say("error " + std::string(helper.GetErrorText()));
        return 1;
    }
    ISipAgent* agent = helper.GetInterface();
    agent->SetCodecs("ilbc g729 gsm g711u g711a");
    Say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "logon") {
            std::string account, password, proxy;
            words >> account >> password >> proxy;
            Say("result " + std::to_string(agent->Logon(account.c_str(), password.c_str(), proxy.c_str(),
                                                        "/ext/softphone_provision.html")));
        } else if (verb == "codecs") {
            std::string rest;
            std::getline(words, rest);
            Say("result " + std::to_string(agent->SetCodecs(rest.c_str())));
        } else if (verb == "call") {
            std::string target;
            words >> target;
            Say("result " + std::to_string(agent->PlaceCall(target.c_str(), "")));
        } else if (verb == "answer") {
            Say("result " + std::to_string(agent->Answer()));
        } else if (verb == "hangup") {
            Say("result " + std::to_string(agent->HangUp()));
        } else if (verb == "logoff") {
            Say("result " + std::to_string(agent->Logoff()));
        } else if (verb == "remote") {
            char party[64] = {};
            agent->GetRemoteParty(party, sizeof party);
            Say(std::string("remote ") + party);
        } else if (verb == "quit") {
            break;
        }
    }
    helper.Release();
    Say("bye");
    return 0;
}
