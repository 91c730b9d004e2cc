#pragma once
// The avatar component: one worker thread per picture fetches the latest requested address over
// HTTP or HTTPS into the avatar cache of the user data folder ("AvatarCache\<user>-<hash>.gif") and
// hands the file to the sink. A fetch that fails falls back to the copy cached before, if any.

#include "components/Faxel/AvatarImage.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CAvatarImageComponent final : public IAvatarImage {
public:
    explicit CAvatarImageComponent(IAvatarImageSink* sink) : m_pSink(sink) {}
    virtual ~CAvatarImageComponent(); // through Release only

    BOOL IsReady() override { return TRUE; }
    void Release() override;
    BOOL RequestAvatar(int userId, LPCSTR url, int defaultFace, int avatarType, int param, int sex) override;

    // Downloads larger than this are no avatar and are dropped.
    static constexpr long long kMaxAvatarBytes = 2 * 1024 * 1024;

private:
    struct Request {
        int nUserID = -1;
        std::string strUrl;
    };

    void Work();
    // The Windows path of the picture for the request, or nothing.
    std::optional<std::string> Fetch(const Request& request);

    IAvatarImageSink* m_pSink;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    bool m_bStopping = false;
    std::atomic<bool> m_bCancel{false};
    std::thread m_worker; // started with the first request
};
