#include "components/Jarnic/HttpFetch.h"

#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long kConnectTimeoutS = 20;
constexpr long kLowSpeedBytes = 1; // an answer that stalls this long below this speed fails
constexpr long kLowSpeedTimeS = 60;
constexpr long kMaxRedirects = 5;

struct FetchState {
    FILE* file = nullptr;
    std::string partPath;
    long long startOffset = 0; // bytes kept from an earlier part
    long long written = 0;
    long long sizeLimit = 0;
    bool tooLarge = false;
    bool decided = false; // whether the kept part is continued was decided on the first body bytes
    CURL* curl = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    const CHttpFetch::ProgressProc* progress = nullptr;
    bool writeFailed = false;
};

// Opens the part file on the first body bytes: a 206 answer continues it, anything else starts it
// over.
bool OpenPart(FetchState& state) {
    long status = 0;
    curl_easy_getinfo(state.curl, CURLINFO_RESPONSE_CODE, &status);
    const bool resume = status == 206 && state.startOffset > 0;
    if (!resume) {
        state.startOffset = 0;
    }
    // Never through a link: whatever a link in its place points at stays untouched.
    const int fd = ::open(state.partPath.c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (resume ? O_APPEND : O_TRUNC), 0600);
    state.file = fd >= 0 ? ::fdopen(fd, resume ? "ab" : "wb") : nullptr;
    if (state.file == nullptr && fd >= 0) {
        ::close(fd);
    }
    state.decided = true;
    return state.file != nullptr;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<FetchState*>(user);
    const size_t bytes = size * count;
    if (!state.decided) {
        curl_off_t announced = -1;
        curl_easy_getinfo(state.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        long status = 0;
        curl_easy_getinfo(state.curl, CURLINFO_RESPONSE_CODE, &status);
        const long long kept = status == 206 ? state.startOffset : 0;
        if (announced > 0 && kept + static_cast<long long>(announced) > state.sizeLimit) {
            state.tooLarge = true;
            return 0;
        }
        if (!OpenPart(state)) {
            state.writeFailed = true;
            return 0;
        }
    }
    if (state.startOffset + state.written + static_cast<long long>(bytes) > state.sizeLimit) {
        state.tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, bytes, state.file) != bytes) {
        state.writeFailed = true;
        return 0;
    }
    state.written += static_cast<long long>(bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& state = *static_cast<FetchState*>(user);
    if (state.cancel->load()) {
        return 1; // aborts the transfer
    }
    if (state.decided && *state.progress) {
        const long long whole = total > 0 ? state.startOffset + static_cast<long long>(total) : -1;
        (*state.progress)(state.startOffset + state.written, whole);
    }
    return 0;
}

// The size of a part file to continue; a link is no part (the open refuses it).
long long FileSize(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size)
                                                                    : 0;
}

} // namespace

bool CHttpFetch::IsHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        const std::string prefix(scheme);
        if (url.size() <= prefix.size()) {
            return false;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

tagHttpFetchResult CHttpFetch::Run(const std::atomic<bool>& cancel, const ProgressProc& progress) {
    tagHttpFetchResult result;
    if (!IsHttpUrl(m_url)) {
        result.strError = "only http and https addresses are fetched";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.strError = "curl_easy_init failed";
        return result;
    }
    FetchState state;
    state.partPath = m_partPath;
    state.startOffset = FileSize(m_partPath);
    state.curl = curl;
    state.sizeLimit = m_sizeLimit;
    state.cancel = &cancel;
    state.progress = &progress;

    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L); // an error status writes nothing
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeS);
    // Servers are checked against the system's authorities, or against the bundle that
    // CURL_CA_BUNDLE names, as the curl program does (a service with an authority of its own).
    if (const char* authorities = std::getenv("CURL_CA_BUNDLE");
        authorities != nullptr && authorities[0] != '\0') {
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    if (state.startOffset > 0) {
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(state.startOffset));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.lHttpStatus);
    if (state.startOffset > 0 && !state.decided && (code == CURLE_RANGE_ERROR || result.lHttpStatus == 416)) {
        // The server cannot continue the kept part: it is dropped and the file fetched whole.
        curl_easy_cleanup(curl);
        std::remove(m_partPath.c_str());
        return Run(cancel, progress);
    }
    if (!state.decided && code == CURLE_OK && OpenPart(state)) {
        // An empty body is a complete, empty file.
    }
    if (state.file != nullptr && std::fclose(state.file) != 0) {
        state.writeFailed = true;
    }
    result.bCancelled = code == CURLE_ABORTED_BY_CALLBACK;
    result.bTooLarge = state.tooLarge;
    result.bDone = code == CURLE_OK && !state.writeFailed && !state.tooLarge;
    if (state.tooLarge) {
        // Nothing of a file that is not what was ordered stays, not even a part to continue.
        std::remove(m_partPath.c_str());
        result.strError = "the file is larger than a download may be";
    } else if (!result.bDone && !result.bCancelled) {
        result.strError = state.writeFailed ? "the file cannot be written" : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}
