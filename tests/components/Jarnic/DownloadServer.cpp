/*
 * Starts a Python file server as a child process, learns its port from the first line it prints,
 * and builds addresses from that port. What the server was asked is read back from a log file that
 * both sides know by path.
 */
#include "tests/components/Jarnic/DownloadServer.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace test::download {

// The folder needs to come without a trailing slash: "/tmp/a/served" logs to
// "/tmp/a/requests.log", while "/tmp/a/served/" would put the log among the served files.
DownloadServer::DownloadServer(const std::string& folder, const std::string& certificate)
    : m_logFile((std::filesystem::path(folder).parent_path() / "requests.log").string()),
      m_https(!certificate.empty()) {
    std::vector<std::string> argv{ZB_PYTHON, ZB_SOURCE_DIR "/tools/download_server/download_server.py",
                                  folder, m_logFile};
    if (m_https) {
        argv.push_back(certificate);
    }
    m_process = std::make_unique<test::ChildProcess>(std::move(argv));
    const std::string line = m_process->NextLine();
    // No line leaves port 0, which the check below reports without ending the test.
    m_port = line.empty() ? 0 : std::stoi(line);
    EXPECT_GT(m_port, 0) << "the download test server did not start";
}

std::string DownloadServer::Url(const std::string& path) const {
    return (m_https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

std::vector<std::string> DownloadServer::Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(m_logFile);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The same seed gives the same bytes on each run.
std::string SomeBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// The length is compared first, so substr cannot start past the end of a short name.
bool IsPackageName(const std::string& name, const std::string& extension) {
    const std::string stem = "package-";
    const std::size_t digits = 16;
    return name.size() == stem.size() + digits + extension.size() && name.rfind(stem, 0) == 0 &&
           name.substr(stem.size(), digits).find_first_not_of("0123456789abcdef") == std::string::npos &&
           name.compare(stem.size() + digits, std::string::npos, extension) == 0;
}

} // namespace test::download
