// The stand-in of the sign-on validation: it takes the hand-over of each log-on and keeps it.

#include "components/Nolvar/Nolvar.h"

#include <cstring>
#include <mutex>

namespace {

constexpr DWORD kVersion = 0x02010100;

// Keeps the latest record and a count of all records taken; the mutex guards both, so calls may
// come from different threads.
class CNolvarComponent final : public INolvar {
public:
    BOOL IsReady() override { return TRUE; }
    void Release() override { delete this; }
    DWORD GetVersion() override { return kVersion; }

    DWORD GetSignOnCount(tagNolvarSignOn* last) override {
        // Record and count are copied under one lock and so belong together.
        std::lock_guard lock(m_Mutex);
        if (last != nullptr) {
            *last = m_Last;
        }
        return m_dwCount;
    }

    BOOL SignOn(const tagNolvarSignOn* record, int) override {
        // A null record is refused and not counted.
        if (record == nullptr) {
            return FALSE;
        }
        std::lock_guard lock(m_Mutex);
        m_Last = *record;
        // The last byte of each text is forced to zero, so a reader finds an end even when the
        // caller filled the whole field.
        m_Last.szSiteAddress[sizeof(m_Last.szSiteAddress) - 1] = 0;
        m_Last.szDigest[sizeof(m_Last.szDigest) - 1] = 0;
        m_Last.szAccount[sizeof(m_Last.szAccount) - 1] = 0;
        ++m_dwCount;
        return TRUE;
    }

private:
    std::mutex m_Mutex;
    tagNolvarSignOn m_Last{};
    DWORD m_dwCount = 0;
};

} // namespace

extern "C" void* CreateNolvar(const GUID* iid, DWORD version) {
    // Only the major byte must match: 0x02000000 is accepted, 0x01010100 is not.
    if (iid == nullptr || !IsEqualIID(*iid, IID_INolvar) || (version >> 24) != (kVersion >> 24)) {
        return nullptr;
    }
    return static_cast<INolvar*>(new CNolvarComponent());
}
