#pragma once
// The peer program of the cross-process tests (tools/sys-peer), writing to the test's own output.

#include "tests/support/ChildProcess.h"

#include <string>
#include <vector>

namespace test::sys {

inline std::string PeerPath() {
    return std::string(ZB_BIN_DIR) + "/sys_peer";
}

// The peer with the given order words, killed and reaped with the object.
class SysPeer : public ChildProcess {
public:
    explicit SysPeer(std::vector<std::string> words)
        : ChildProcess(WithPath(std::move(words)), Output::Inherited) {}

private:
    static std::vector<std::string> WithPath(std::vector<std::string> words) {
        words.insert(words.begin(), PeerPath());
        return words;
    }
};

} // namespace test::sys
