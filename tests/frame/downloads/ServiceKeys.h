#pragma once
// The service's key pair for the download tests, made by openssl in a test's folder, and detached
// signatures as the service writes them (the signing tool of tools/sign for code); the public half
// is what the frame is to trust.

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test::download {

class ServiceKeys {
public:
    // Makes "key.pem" (the service's), "pub.pem" (its public half) and "other.pem" (somebody
    // else's) in `folder`.
    explicit ServiceKeys(std::filesystem::path folder) : m_Folder(std::move(folder)) {
        for (const char* name : {"key.pem", "other.pem"}) {
            Run({"/usr/bin/openssl", "genpkey", "-quiet", "-algorithm", "RSA", "-pkeyopt",
                 "rsa_keygen_bits:2048", "-out", (m_Folder / name).string()});
        }
        Run({"/usr/bin/openssl", "pkey", "-in", (m_Folder / "key.pem").string(), "-pubout", "-out",
             (m_Folder / "pub.pem").string()});
    }
    // The public half, the trust key of the frame's settings.
    std::filesystem::path PublicKey() const { return m_Folder / "pub.pem"; }

    // "<file>.sig" beside the file, a bare signature of its bytes with `key` ("key.pem" the
    // service's, "other.pem" not): the form of files the lobby reads back under its own name.
    void Sign(const std::filesystem::path& file, const char* key = "key.pem") const {
        Run({"/usr/bin/openssl", "dgst", "-sha256", "-sign", (m_Folder / key).string(), "-out",
             file.string() + ".sig", file.string()});
    }
    // "<file>.sig" as the signing tool writes it for code: the bytes bound to their place under the
    // program folder and a version.
    void SignFor(const std::filesystem::path& file, const std::string& place, int version = 1,
                 const char* key = "key.pem") const {
        Run({ZB_PYTHON, ZB_SOURCE_DIR "/tools/sign/sign_file.py", (m_Folder / key).string(), file.string(),
             place, std::to_string(version)});
    }

private:
    static void Run(std::vector<std::string> argv) {
        test::ChildProcess child(std::move(argv), test::ChildProcess::Output::Discarded);
        ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);
    }

    std::filesystem::path m_Folder;
};

} // namespace test::download
