#pragma once
// The download tests' file server (tools/download_server) on a free loopback port: it serves the
// files of a folder, with ranges, slowly, without ranges or with an error status, and logs what
// it was asked.

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace test::download {

class DownloadServer {
public:
    // Serves the files of `folder` (a Linux path that exists); logs into `folder`/../requests.log.
    // With `certificate` (a PEM file with the certificate and its key) over HTTPS.
    explicit DownloadServer(const std::string& folder, const std::string& certificate = {});
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port><path>" ("https" with a certificate).
    std::string Url(const std::string& path) const;
    // The requests so far, "PATH RANGE" each.
    std::vector<std::string> Requests() const;

private:
    std::string m_logFile;
    std::unique_ptr<test::ChildProcess> m_process;
    int m_port = 0;
    bool m_https = false;
};

// `size` bytes that differ from file to file.
std::string SomeBytes(size_t size, unsigned seed);

// Whether `name` is one the download service gives a package: "package-", 16 hex digits (lower
// case), then `extension` ("" or an installer's, as ".exe").
bool IsPackageName(const std::string& name, const std::string& extension);

} // namespace test::download
