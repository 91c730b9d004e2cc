#include "tests/platform/web/PageServer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace web_test {

PageServer::PageServer()
    : log_((std::filesystem::temp_directory_path() /
            ("zb-pages-" + std::to_string(getpid()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log"))
               .string()) {
    process_ = std::make_unique<link_test::PeerProcess>(std::vector<std::string>{
        ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tests/platform/web/page_server.py", log_});
    const std::string line = process_->FirstLine();
    if (line.rfind("port ", 0) == 0) {
        port_ = std::stoi(line.substr(5));
    }
}

PageServer::~PageServer() {
    process_.reset();
    std::filesystem::remove(log_);
}

std::string PageServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool PageServer::Saw(const std::string& part) const {
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace web_test
