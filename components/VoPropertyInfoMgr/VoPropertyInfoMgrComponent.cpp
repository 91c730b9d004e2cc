// The prop-information component: the kinds of each prop from the table "PropBase\PropKinds.ini" of
// the program folder, section [Kinds], one key a prop id, its value the prop's kinds separated by
// commas ("293=14,3").

#include "components/ComponentBase.h"
#include "components/VoPropertyInfoMgr/VoPropertyInfoMgr.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One kind, seen both as an item and as the kind interface; its number is set once, so the same
// object can answer repeated queries.
class CKindItem final : public IVoPropertyItem, public IVoPropertyKind {
public:
    explicit CKindItem(int kind) : m_nKind(kind) {}
    void* QueryInterface(const GUID* iid, DWORD version) override {
        if (iid == nullptr || !IsEqualGUID(*iid, IID_IVoPropertyKind) ||
            version != VO_PROPERTY_KIND_VERSION) {
            return nullptr;
        }
        // The result travels as a void pointer, so the cast must pick the base here: the two bases
        // are separate parts of the object, and the caller will use the IVoPropertyKind one.
        return static_cast<IVoPropertyKind*>(this);
    }
    int GetKind() override { return m_nKind; }

private:
    int m_nKind;
};

class CPropertyObject final : public IVoPropertyObject, public IVoPropertyInfo {
public:
    explicit CPropertyObject(const std::vector<int>& kinds) {
        for (int kind : kinds) {
            m_Items.push_back(std::make_unique<CKindItem>(kind));
        }
    }
    void Slot0() override {}
    void Slot1() override {}
    void* QueryInterface(const GUID* iid, DWORD version) override {
        if (iid == nullptr || !IsEqualGUID(*iid, IID_IVoPropertyInfo) ||
            version != VO_PROPERTY_INFO_VERSION) {
            return nullptr;
        }
        return static_cast<IVoPropertyInfo*>(this);
    }
    IVoPropertyItem* FirstItem() override {
        // The position belongs to the object, not to the caller, so a second walk over the same
        // prop restarts the first.
        m_nNext = 0;
        return NextItem();
    }
    IVoPropertyItem* NextItem() override {
        return m_nNext < m_Items.size() ? m_Items[m_nNext++].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<CKindItem>> m_Items;
    std::size_t m_nNext = 0;
};

class CVoPropertyInfoMgr final : public IVoPropertyInfoMgr {
public:
    BOOL Initialize(int) override {
        const std::string table = platform::ProgramFolder() + "\\PropBase\\PropKinds.ini";
        char keys[8192] = {};
        // A null key name asks for the names of all keys in the section, each ended by a NUL and
        // the list by one more; the loop below steps from name to name and stops at the empty one.
        GetPrivateProfileString("Kinds", nullptr, "", keys, sizeof(keys), table.c_str());
        m_Props.clear();
        for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
            char value[256] = {};
            GetPrivateProfileString("Kinds", key, "", value, sizeof(value), table.c_str());
            std::vector<int> kinds;
            std::istringstream items(value);
            // "14,3" gives the kinds 14 and 3 in that order. An empty value gives no kinds, yet
            // the prop is still stored and its FirstItem answers null.
            for (std::string item; std::getline(items, item, ',');) {
                kinds.push_back(std::atoi(item.c_str()));
            }
            m_Props[std::atoi(key)] = std::make_unique<CPropertyObject>(kinds);
        }
        // A missing file or an empty section leaves the map empty and gives FALSE.
        return !m_Props.empty();
    }
    IVoPropertyObject* GetProperty(int propId) override {
        const auto found = m_Props.find(propId);
        return found != m_Props.end() ? found->second.get() : nullptr;
    }
    BOOL IsReady() override { return TRUE; }
    void Release() override { delete this; }

private:
    std::map<int, std::unique_ptr<CPropertyObject>> m_Props;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void* CreateVoPropertyInfoMgr(const GUID* iid,
                                                                                DWORD version) {
    // Just the major byte of the version counts here, so 0x01010300 passes and 0x02010300 does
    // not; the QueryInterface methods above want their version exactly.
    if (iid == nullptr || !IsEqualGUID(*iid, IID_IVoPropertyInfoMgr) || (version >> 24) != 1) {
        return nullptr;
    }
    return static_cast<IVoPropertyInfoMgr*>(new CVoPropertyInfoMgr);
}
