// The download component's one object kind: a transfer on its own thread, reported through the
// caller's IDownloadNotify.

#include "components/Fetchet/Fetchet.h"
#include "components/Jarnic/HttpFetch.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// The largest file a download order may bring: a game's module, its files and an installer of the
// service fit well below it. The signature beside it is a few hundred bytes.
constexpr long long kDownloadCeiling = 64LL * 1024 * 1024;
constexpr long long kSignatureCeiling = 8192;

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

class CFetchet final : public IFetchet {
public:
    void Configure(int, int) override {}

    BOOL Start(const char* url, const char* file, IDownloadNotify* notify, int) override {
        if (m_worker.joinable() || url == nullptr || file == nullptr || notify == nullptr ||
            !CHttpFetch::IsHttpUrl(url)) {
            return FALSE;
        }
        m_worker = std::thread(&CFetchet::Run, this, std::string(url), platform::ResolvePath(file), notify);
        return TRUE;
    }

    void Reserved2() override {}
    void Reserved3() override {}

    void Release() override {
        m_released = true;
        if (m_worker.joinable()) {
            m_worker.join();
        }
        delete this;
    }

private:
    void Run(std::string url, std::string path, IDownloadNotify* notify) {
        if (m_released) {
            return;
        }
        notify->OnBegin();
        bool started = false;
        CHttpFetch fetch(url, path, kDownloadCeiling);
        const tagHttpFetchResult result = fetch.Run(m_released, [&](long long received, long long total) {
            if (m_released) {
                return;
            }
            if (!started) {
                started = true;
                int size = total >= 0 ? ClampToInt(total) : 0;
                notify->OnFileSize(&size);
                notify->OnStarted();
            }
            notify->OnProgress(ClampToInt(received));
        });
        if (m_released) {
            return; // the caller ended it and hears nothing more
        }
        if (result.bDone) {
            FetchSignature(url, path);
            if (!m_released) {
                notify->OnCompleted();
            }
        } else if (result.lHttpStatus == 0) {
            notify->OnConnectFailed(result.strError.c_str());
        } else {
            notify->OnDownloadFailed(result.strError.c_str());
        }
    }

    // The server's detached signature beside the file, or none (an old one never stays).
    void FetchSignature(const std::string& url, const std::string& path) {
        const std::string signature = path + ".sig";
        std::remove(signature.c_str());
        CHttpFetch fetch(url + ".sig", signature, kSignatureCeiling);
        if (!fetch.Run(m_released, {}).bDone) {
            std::remove(signature.c_str());
        }
    }

    std::thread m_worker;
    std::atomic<bool> m_released{false};
};

} // namespace

extern "C" BOOL CreateFetchet(DWORD version, void*, IFetchet** out, const char*) {
    if (out == nullptr || version != FETCHET_VERSION) {
        return FALSE;
    }
    *out = new CFetchet;
    return TRUE;
}
