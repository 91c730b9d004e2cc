/*
 * Runs page_server.py as a child process for the life of the object, passing it a log path; Saw
 * reads that log afresh on each call.
 */
#include "tests/platform/web/PageServer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace test::web {

PageServer::PageServer()
    : m_log((std::filesystem::temp_directory_path() /
             ("zb-pages-" + std::to_string(getpid()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log"))
                .string()) {
    std::string line;
    if (m_process.Start(
            {ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tests/platform/web/page_server.py", m_log}) &&
        m_process.WaitLine("port ", &line, 10000)) {
        // Skips the five characters of "port ", so "port 8123" gives 8123.
        m_port = std::stoi(line.substr(5));
    }
}

PageServer::~PageServer() {
    // Ended here because m_process's own destructor runs only after this body, when the log would
    // already be removed.
    m_process.End();
    std::filesystem::remove(m_log);
}

std::string PageServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool PageServer::Saw(const std::string& part) const {
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace test::web
