/*
 * Keeps the player's prop list, reads prop names and refusals from an ini table in the program
 * folder, and connects the bar and the shop to the program's sink. Both list formats come in
 * through SetEntries, and ShowProps passes the result to m_Choice, m_Bar and m_Shop, so a change
 * of m_Props has to be followed by it. The bar and the shop call m_Choice, which SetSink ties to
 * the program's sink; RunProperty and SetOption call that sink directly. SetProgramFolder has to
 * come before a list, because names are looked up while the list is read.
 */
#include "components/Zallit/PropsClient.h"

#include "components/Zallit/PropEffect.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Profile.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr char kTableFile[] = "PropBase\\PropNames.ini";
constexpr int kListEntry = 10; // prop id, count, price in hundredths of a Zo coin
constexpr int kPriceAt = 6;
constexpr int kShortEntry = 6; // prop id, count
constexpr std::size_t kMaxProps = 32;
constexpr int kUseDataSize = 64;

// Copied as bytes because the entries are packed: a price at offset 6 of a 10-byte entry need not
// be aligned for a DWORD.
DWORD ReadDword(const BYTE* at) {
    DWORD value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// The effects on show; each removes itself when it ends.
std::vector<std::unique_ptr<CPropEffect>>& Effects() {
    static std::vector<std::unique_ptr<CPropEffect>> effects;
    return effects;
}

// Erasing the owning pointer destroys the effect and its window, and this happens inside that
// effect's own timer message.
void Forget(const CPropEffect* effect) {
    auto& effects = Effects();
    effects.erase(
        std::remove_if(effects.begin(), effects.end(), [&](const auto& e) { return e.get() == effect; }),
        effects.end());
}

void ShowEffect(const std::string& text, RECT rect, HWND window, std::function<void()> ended) {
    // With a window, the rectangle is in its client coordinates: {10, 20, 110, 70} in a client
    // area at screen (100, 50) becomes {110, 70, 210, 120}. Without one it is taken as screen
    // coordinates. An empty rectangle passes unchanged and plays over the whole screen.
    if (window != nullptr && rect.right > rect.left) {
        POINT corner{rect.left, rect.top};
        ClientToScreen(window, &corner);
        rect = {corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    }
    // The effect's end: the owner's report first, then the window goes.
    auto shown = std::make_shared<CPropEffect*>(nullptr);
    // The callback needs the effect's address before the effect exists, so both share a slot that
    // is filled right after construction. The callback runs from a later timer message, when the
    // slot is set.
    auto effect = std::make_unique<CPropEffect>(text, rect, [shown, ended = std::move(ended)] {
        if (ended) {
            ended();
        }
        Forget(*shown);
    });
    *shown = effect.get();
    Effects().push_back(std::move(effect));
}

} // namespace

CPropsClient::CPropsClient() = default;

CPropsClient::~CPropsClient() {
    // Effects still on show go without their end reports, since CPropEffect's destructor does not
    // call them.
    Effects().clear();
}

void CPropsClient::Release() {
    delete this;
}

void CPropsClient::SetProgramFolder(LPCSTR folder) {
    m_strFolder = folder != nullptr ? folder : "";
    if (!m_strFolder.empty() && m_strFolder.back() != '\\') {
        m_strFolder += '\\';
    }
    char url[1024]{};
    GetPrivateProfileString("Shop", "Url", "", url, sizeof(url), ProgramFile(kTableFile).c_str());
    m_Bar.SetShopUrl(url);
}

std::string CPropsClient::ProgramFile(const char* relative) const {
    return m_strFolder + relative;
}

std::string CPropsClient::PropName(DWORD propId) const {
    char key[16];
    std::snprintf(key, sizeof(key), "%u", static_cast<unsigned>(propId));
    char name[32]{};
    GetPrivateProfileString("Names", key, "", name, sizeof(name), ProgramFile(kTableFile).c_str());
    // An id without a name in the table still gets one, such as 道具7 for 7, so the result is never
    // empty.
    if (name[0] != '\0') {
        return name;
    }
    std::snprintf(name, sizeof(name), "道具%u", static_cast<unsigned>(propId));
    return name;
}

void CPropsClient::OpenShop(IPropertySink* sink) {
    // The frame first opens it without a sink: nothing to show yet.
    if (sink == nullptr) {
        return;
    }
    SetSink(sink);
    // List and target go in before Open, which needs the number of rows to size and centre a new
    // window.
    m_Shop.SetProps(m_Props);
    m_Shop.SetTarget(m_strTarget);
    m_Shop.Open(&m_Choice);
}

void CPropsClient::SetSink(IPropertySink* sink) {
    m_pSink = sink;
    m_Choice.SetTarget(sink);
    m_Bar.SetSink(sink != nullptr ? &m_Choice : nullptr);
    // A null sink is passed on as null and not as &m_Choice, because null is what makes the shop
    // close.
    m_Shop.SetSink(sink != nullptr ? &m_Choice : nullptr);
}

void CPropsClient::SetTarget(LPCSTR name, int flag) {
    const std::string text = name != nullptr ? name : "";
    if (flag == 1) {
        m_strOwnName = text;
    } else {
        m_strTarget = text;
        m_Shop.SetTarget(text);
    }
}

// A prop in the player's list counts as known even when the table lacks it; for another id, a
// non-empty name in the table decides.
BOOL CPropsClient::IsKnownProp(int propId) {
    if (std::any_of(m_Props.begin(), m_Props.end(),
                    [&](const tagPropertyItem& p) { return p.dwPropID == static_cast<DWORD>(propId); })) {
        return TRUE;
    }
    char key[16];
    std::snprintf(key, sizeof(key), "%d", propId);
    char name[32]{};
    return GetPrivateProfileString("Names", key, "", name, sizeof(name), ProgramFile(kTableFile).c_str()) > 0;
}

void CPropsClient::ClearList() {
    m_Props.clear();
    ShowProps();
}

void CPropsClient::ShowProps() {
    m_Choice.SetProps(m_Props);
    m_Bar.SetProps(m_Props);
    m_Shop.SetProps(m_Props);
}

void CPropsClient::HideWindows() {
    // Hide leaves the end of an effect to its timer, so the list does not change during this loop.
    for (const auto& effect : Effects()) {
        effect->Hide();
    }
}

void CPropsClient::OnWindowActivated() {}

void CPropsClient::GetReportValues(DWORD* first, DWORD* second) {
    if (first != nullptr) {
        *first = PROPERTY_OPERATE_VERSION;
    }
    if (second != nullptr) {
        *second = static_cast<DWORD>(m_Props.size());
    }
}

BOOL CPropsClient::Loudspeaker(IPropertySink*, LPCSTR) {
    // The test service has no loudspeaker: the programs tell the player it is not open yet.
    return FALSE;
}

void CPropsClient::PlayAnimation(int propId, const RECT* rect, const void*) {
    // No window goes along, so the rectangle is taken as screen coordinates; null becomes an empty
    // one and fills the screen.
    ShowEffect(PropName(static_cast<DWORD>(propId)), rect != nullptr ? *rect : RECT{}, nullptr, nullptr);
}

void CPropsClient::AttachPropertyBar(IPropertySink* sink, HWND bar) {
    // A null sink takes the client away from a program that goes.
    SetSink(sink);
    m_Bar.Attach(bar);
    ShowProps();
}

void CPropsClient::PlacePanel(const RECT* rect) {
    if (rect != nullptr) {
        m_Bar.Place(*rect);
    }
}

void CPropsClient::EndPicking() {
    m_Bar.EndPicking();
}

int CPropsClient::Query(int code) {
    // 1: how many props the player holds; other codes are not the stand-in's.
    return code == 1 ? static_cast<int>(m_Props.size()) : 0;
}

// Replaces the whole list, so null entries or a count of 0 empty it, and entries beyond kMaxProps
// are dropped. The 6-byte form carries no price and leaves fPrice at 0.
void CPropsClient::SetEntries(const BYTE* entries, int count, int entrySize) {
    m_Props.clear();
    for (int i = 0; entries != nullptr && i < count && m_Props.size() < kMaxProps; ++i) {
        const BYTE* entry = entries + static_cast<std::ptrdiff_t>(i) * entrySize;
        tagPropertyItem item{};
        item.dwPropID = ReadDword(entry);
        // Low byte first: the bytes 5 and 1 give 5 + 256 = 261. Below, a stored price of 1250
        // becomes 12.5.
        item.nCount = entry[4] | entry[5] << 8;
        if (entrySize >= kListEntry) {
            item.fPrice = static_cast<float>(ReadDword(entry + kPriceAt)) / 100.0F;
        }
        platform::CopyGbk(item.szName, sizeof(item.szName), PropName(item.dwPropID).c_str());
        m_Props.push_back(item);
    }
    ShowProps();
}

void CPropsClient::SetPropList(const void* entries, int count) {
    SetEntries(static_cast<const BYTE*>(entries), count, kShortEntry);
}

void CPropsClient::SetLocalUser(DWORD userId, LPCSTR name, int, int, BYTE) {
    m_dwOwnId = userId;
    m_strOwnName = name != nullptr ? name : "";
}

void CPropsClient::ShowMyProps(int) {
    m_Bar.SetVisible(true);
}

BOOL CPropsClient::IsRefusedForLookon(int propId) {
    char key[16];
    std::snprintf(key, sizeof(key), "%d", propId);
    // A prop without an entry reads as 0 and is not refused.
    return GetPrivateProfileInt("NoLookon", key, 0, ProgramFile(kTableFile).c_str()) != 0;
}

BOOL CPropsClient::RunProperty(int propId, LPCSTR text, const void* data, int slot, int, HWND window) {
    if (m_pSink == nullptr) {
        return FALSE;
    }
    const std::string named = text != nullptr ? text : "";
    // A seat effect names its file (a path); a chosen prop's use names its target.
    if (named.find('\\') != std::string::npos && data != nullptr) {
        IPropertySink* sink = m_pSink;
        const int chair = slot;
        ShowEffect(PropName(static_cast<DWORD>(propId)), *static_cast<const RECT*>(data), window,
                   [sink, chair] { sink->SelectProperty(chair); });
        return TRUE;
    }
    // The program hands 16 bytes of the pending use; the sink reads a whole 64-byte block.
    BYTE block[kUseDataSize]{};
    if (data != nullptr) {
        // A non-null data must have at least 16 readable bytes; the rest of the block stays zero.
        std::memcpy(block, data, 16);
    }
    return m_pSink->UseProperty(propId, named.c_str(), 0, 0, block);
}

void CPropsClient::OnPropService(const void* data, int length) {
    if (data != nullptr && length > 0) {
        m_nServiceType = *static_cast<const BYTE*>(data);
    }
}

// Returns 0 and leaves both buffers untouched when propId is 0 and nothing is chosen. Otherwise id
// 7 gives PropBase\7.gif under the program folder, without a check that the file exists.
int CPropsClient::GetPropInfo(int propId, LPSTR picture, int pictureSize, LPSTR name, int nameSize) {
    if (propId == 0) {
        // The prop the player has chosen in the bar, if any.
        propId = static_cast<int>(m_Choice.Chosen());
        if (propId == 0) {
            return 0;
        }
    }
    const std::string title = PropName(static_cast<DWORD>(propId));
    char file[64];
    std::snprintf(file, sizeof(file), "PropBase\\%d.gif", propId);
    if (picture != nullptr && pictureSize > 0) {
        platform::CopyGbk(picture, static_cast<std::size_t>(pictureSize), ProgramFile(file).c_str());
    }
    if (name != nullptr && nameSize > 0) {
        platform::CopyGbk(name, static_cast<std::size_t>(nameSize), title.c_str());
    }
    return propId;
}

int CPropsClient::GetPropList(tagPropertyItem* items, int capacity) {
    // A capacity of 10 with 3 props fills and returns 3; a negative capacity skips the loop and
    // returns 0.
    const int filled = std::min(capacity, static_cast<int>(m_Props.size()));
    for (int i = 0; items != nullptr && i < filled; ++i) {
        items[i] = m_Props[static_cast<std::size_t>(i)];
    }
    return items != nullptr ? std::max(filled, 0) : 0;
}

void CPropsClient::SetOption(int kind, const void* value, int count) {
    switch (kind) {
    case PROPERTY_OPTION_PROP_LIST:
        SetEntries(static_cast<const BYTE*>(value), count, kListEntry);
        break;
    case PROPERTY_OPTION_USE_ON_SELF:
        if (value != nullptr && m_pSink != nullptr) {
            int propId = 0;
            // value points to the id. The target is the own name, as last set by SetLocalUser or
            // by SetTarget with flag 1.
            std::memcpy(&propId, value, sizeof(propId));
            m_pSink->UseProperty(propId, m_strOwnName.c_str(), 0, 0, nullptr);
        }
        break;
    default:
        break;
    }
}
