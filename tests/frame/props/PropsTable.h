#pragma once
// The play table of the frame's tests (the core with the lobby's channel end as the room) in a
// program folder of its own that holds the tests' props client, so that the core finds and loads
// it as it would the real one. The client's log tells what the core asked of it.

#include "platform/sys/Library.h"
#include "tests/frame/play/PlayTable.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace test::props {

using test::play::Bytes;

class PropsTable : public test::play::PlayTable {
protected:
    // The folder below the build's programs that the props client is taken from.
    virtual std::string ClientFolder() const { return "FramePropsClient"; }
    void SetUp() override {
        std::filesystem::create_symlink(ZB_BIN_DIR "/" + ClientFolder() + "/Zallit.so",
                                        folders.Linux("program/Zallit.so"));
        PlayTable::SetUp();
    }

    // The local user (index 5, chair 0) and another player (index 9, chair 1) seated, the props
    // client loaded and its log cleared.
    void SeatAndLoad() {
        SeatBoth();
        ASSERT_TRUE(core.Props().EnsureClient());
        ClearLog();
    }

    // What the props client was asked since the last clear, a call a line.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        if (auto log = ClientExport<const char* (*)()>("ZallitTestLog")) {
            std::istringstream lines(log());
            for (std::string line; std::getline(lines, line);) {
                calls.push_back(line);
            }
        }
        return calls;
    }
    void ClearLog() {
        if (auto clear = ClientExport<void (*)()>("ZallitTestClear")) {
            clear();
        }
    }

    // What the client's loudspeaker operation answers from now on.
    void SetLoudspeakerResult(BOOL result) {
        if (auto set = ClientExport<void (*)(BOOL)>("ZallitTestSetLoudspeaker")) {
            set(result);
        }
    }

    // A file below the program folder.
    void WriteProgramFile(const std::string& relative) { folders.Write("program/" + relative, "x"); }

    static Bytes Word(WORD value) { return {LOBYTE(value), HIBYTE(value)}; }
    // The effect record of a prop used by `user` on `target`, with its display time.
    static Bytes Effect(WORD user, WORD target, DWORD propId, DWORD displayMs = 0) {
        Bytes record = Word(user);
        for (const Bytes& part : {Word(target), Dword(propId), Dword(displayMs)}) {
            record.insert(record.end(), part.begin(), part.end());
        }
        record.resize(72, 0);
        return record;
    }

    test::TempFolders folders;

private:
    template <typename F> F ClientExport(const char* name) {
        HMODULE client = GetModuleHandle("Zallit.dll");
        return client != nullptr ? ProcAddressAs<F>(client, name) : nullptr;
    }
};

} // namespace test::props
