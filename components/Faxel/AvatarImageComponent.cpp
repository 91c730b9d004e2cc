#include "components/Faxel/AvatarImageComponent.h"

#include "components/Jarnic/HttpFetch.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// FNV-1a: a stable file name for an address, so that a changed address is a new file.
unsigned long long HashOf(const std::string& text) {
    unsigned long long hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

CAvatarImageComponent::~CAvatarImageComponent() = default;

void CAvatarImageComponent::Release() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStopping = true;
        m_bCancel = true;
        m_pending.reset();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    delete this;
}

BOOL CAvatarImageComponent::RequestAvatar(int userId, LPCSTR url, int, int, int, int) {
    if (url == nullptr || !CHttpFetch::IsHttpUrl(url)) {
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bStopping) {
            return FALSE;
        }
        m_pending = Request{userId, url};
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { Work(); });
        }
    }
    m_wake.notify_all();
    return TRUE;
}

void CAvatarImageComponent::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_bStopping || m_pending.has_value(); });
            if (m_bStopping) {
                return;
            }
            request = std::move(*m_pending);
            m_pending.reset();
            m_bCancel = false;
        }
        const std::optional<std::string> file = Fetch(request);
        {
            // A newer request makes this answer stale; a release wants no answer at all.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_bStopping || m_pending.has_value()) {
                continue;
            }
        }
        // Outside the lock, so that the sink may ask again; a release waits for this call.
        m_pSink->OnAvatarImage(file ? file->c_str() : nullptr);
    }
}

std::optional<std::string> CAvatarImageComponent::Fetch(const Request& request) {
    const fs::path folder = platform::ResolvePath(platform::UserDataFolder() + "\\AvatarCache");
    std::error_code error;
    fs::create_directories(folder, error);
    char name[64];
    std::snprintf(name, sizeof name, "%d-%016llx.gif", request.nUserID, HashOf(request.strUrl));
    const fs::path file = folder / name;
    const fs::path part = folder / (std::string(name) + ".part");
    fs::remove(part, error); // an avatar is fetched whole, never continued

    // The fetch stops at the limit itself and removes its part.
    const tagHttpFetchResult result =
        CHttpFetch(request.strUrl, part.string(), kMaxAvatarBytes).Run(m_bCancel, {});
    const bool tooLarge = result.bTooLarge;
    if (result.bDone && !tooLarge && result.lHttpStatus >= 200 && result.lHttpStatus < 300) {
        fs::rename(part, file, error);
        if (!error) {
            return platform::ToWindowsPath(file.string());
        }
    }
    fs::remove(part, error);
    if (!m_bCancel.load() || tooLarge) {
        if (fs::exists(file, error)) {
            return platform::ToWindowsPath(file.string());
        }
    }
    return std::nullopt;
}
