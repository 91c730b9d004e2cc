#pragma once
// One HTTP or HTTPS download into a part file with libcurl: continues a part file that is there
// (a range request; a server that ignores the range starts the file over), reports progress, and
// stops when asked. Other schemes are refused, also on redirects. The part file is created by the
// fetch itself and never through a link (a link in its place fails the fetch). A fetch has a size
// limit: a file announced larger, or growing past it, stops the transfer and its part is removed.

#include <atomic>
#include <functional>
#include <string>

struct tagHttpFetchResult {
    bool bDone = false;      // the whole body arrived and the file is complete
    bool bCancelled = false; // stopped on request
    bool bTooLarge = false;  // past the size limit; the part file is gone
    long lHttpStatus = 0;
    std::string strError; // what went wrong, empty on success
};

class CHttpFetch {
public:
    // (bytes in the file, total or -1) while the body arrives.
    using ProgressProc = std::function<void(long long received, long long total)>;

    // `sizeLimit`: the most bytes the whole file may have.
    CHttpFetch(std::string url, std::string partPath, long long sizeLimit)
        : m_url(std::move(url)), m_partPath(std::move(partPath)), m_sizeLimit(sizeLimit) {}

    tagHttpFetchResult Run(const std::atomic<bool>& cancel, const ProgressProc& progress);

    static bool IsHttpUrl(const std::string& url);

private:
    std::string m_url;
    std::string m_partPath; // a Linux path
    long long m_sizeLimit;
};
