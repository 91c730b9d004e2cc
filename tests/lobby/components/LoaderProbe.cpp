/*
 * Makes one heap-allocated probe per matching request, which lives until its Release, beside two
 * factories that return null or throw.
 */
#include "tests/lobby/components/LoaderProbe.h"

#include <stdexcept>

namespace {

class CLoaderProbe final : public ILoaderProbe {
public:
    explicit CLoaderProbe(DWORD version) : m_version(version) {}
    BOOL IsReady() override { return m_ready; }
    // No references are counted, so the first call deletes the object; a counter set earlier must
    // still exist then.
    void Release() override {
        if (m_releases != nullptr) {
            ++*m_releases;
        }
        delete this;
    }
    DWORD GetVersion() override { return m_version; }
    void SetReady(BOOL ready) override { m_ready = ready; }
    void CountReleasesIn(int* counter) override { m_releases = counter; }

private:
    DWORD m_version;
    BOOL m_ready = TRUE;
    int* m_releases = nullptr;
};

} // namespace

extern "C" void* CreateProbe(const GUID* iid, DWORD version) {
    if (iid == nullptr || !IsEqualGUID(*iid, IID_ILoaderProbe)) {
        return nullptr;
    }
    // Cast to the interface before it becomes void*, so that casting back to ILoaderProbe* is
    // valid.
    return static_cast<ILoaderProbe*>(new CLoaderProbe(version));
}

extern "C" void* CreateNothing(const GUID*, DWORD) {
    return nullptr;
}

extern "C" void* CreateThrowing(const GUID*, DWORD) {
    throw std::runtime_error("probe factory failed");
}
