#include "lobby/app/LobbyResources.h"

#include "lobby/core/settings/LogonStatusLine.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/StringTable.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

constexpr int kSize = 32;

void Put16(std::vector<BYTE>& out, unsigned value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void Put32(std::vector<BYTE>& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The normal icon: a blue disc with a white "V".
std::vector<DWORD> DrawNormalIcon() {
    std::vector<DWORD> pixels(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            if (dx * dx + dy * dy > 15.5 * 15.5) {
                continue;
            }
            DWORD colour = 0xFF1E64C8;
            // The two strokes of the V, from the top corners to the bottom middle.
            const double t = (y - 7) / 18.0;
            if (t >= 0 && t <= 1) {
                const double left = 8 + 8 * t, right = 24 - 8 * t;
                if (std::fabs(x + 0.5 - left) < 2.2 || std::fabs(x + 0.5 - right) < 2.2) {
                    colour = 0xFFFFFFFF;
                }
            }
            pixels[y * kSize + x] = colour;
        }
    }
    return pixels;
}

// The message icon: an envelope, orange with a dark flap.
std::vector<DWORD> DrawMessageIcon() {
    std::vector<DWORD> pixels(kSize * kSize, 0);
    for (int y = 7; y < 25; ++y) {
        for (int x = 3; x < 29; ++x) {
            const bool border = y == 7 || y == 24 || x == 3 || x == 28;
            // The flap: the two lines from the top corners to the middle.
            const bool flap =
                std::abs((y - 7) - (x - 3) * 9 / 13) <= 0 || std::abs((y - 7) - (28 - x) * 9 / 13) <= 0;
            pixels[y * kSize + x] = border || flap ? 0xFF603000 : 0xFFFFB030;
        }
    }
    return pixels;
}

// A 24-bit bitmap file of `width` x `height`, each pixel 0xRRGGBB from `colour` (x, y from the top).
template <typename Colour> std::vector<BYTE> MakeBitmapFile(int width, int height, Colour colour) {
    const unsigned row = static_cast<unsigned>(width * 3 + 3) / 4 * 4;
    std::vector<BYTE> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + row * static_cast<unsigned>(height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    Put32(out, static_cast<unsigned>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) {
        Put32(out, 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const DWORD rgb = colour(x, y);
            out.push_back(static_cast<BYTE>(rgb));
            out.push_back(static_cast<BYTE>(rgb >> 8));
            out.push_back(static_cast<BYTE>(rgb >> 16));
        }
        out.resize(start + row, 0);
    }
    return out;
}

// The built-in banner of the log-on and connecting windows, for when no downloaded or skin banner
// is there: a blue band, lighter at the top, as a 24-bit bitmap file.
std::vector<BYTE> DrawBanner() {
    return MakeBitmapFile(334, 52, [](int x, int y) -> DWORD {
        const int stripe = ((x + y) / 12) % 2 == 0 ? 12 : 0;
        return static_cast<DWORD>((60 - y / 2) << 16 | (170 - y * 2 + stripe) << 8 | (235 - y + stripe));
    });
}

// The player search result's room icon, one 16 x 16 cell: a game table (a green top on two legs)
// with a blue chair on each side, magenta around them.
std::vector<BYTE> DrawFindRooms() {
    return MakeBitmapFile(16, 16, [](int x, int y) -> DWORD {
        if (y >= 5 && y <= 7 && x >= 3 && x <= 12) {
            return y == 5 ? 0x60C060 : 0x208020; // the table top
        }
        if (y >= 8 && y <= 13 && (x == 5 || x == 10)) {
            return 0x604020; // its legs
        }
        if ((x <= 1 || x >= 14) && y >= 6 && y <= 12) {
            return 0x1E64C8; // the chairs
        }
        return 0xFF00FF;
    });
}

} // namespace

std::vector<BYTE> MakeIconFile(const std::vector<DWORD>& pixels, int width, int height, bool cursor,
                               POINT hotspot) {
    const unsigned maskRow = static_cast<unsigned>((width + 31) / 32 * 4);
    const unsigned imageBytes = 40 + static_cast<unsigned>(width * height * 4) + maskRow * height;
    std::vector<BYTE> out;
    Put16(out, 0);
    Put16(out, cursor ? 2 : 1);
    Put16(out, 1);
    out.push_back(static_cast<BYTE>(width));
    out.push_back(static_cast<BYTE>(height));
    out.push_back(0);
    out.push_back(0);
    Put16(out, cursor ? static_cast<unsigned>(hotspot.x) : 1);
    Put16(out, cursor ? static_cast<unsigned>(hotspot.y) : 32);
    Put32(out, imageBytes);
    Put32(out, 22);
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    Put32(out, static_cast<unsigned>(height * 2));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) {
        Put32(out, 0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Put32(out, pixels[static_cast<std::size_t>(y) * width + x]); // B, G, R, A in memory
        }
    }
    // The mask is unused beside the alpha channel, but must be present: transparent where alpha is 0.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<BYTE> row(maskRow, 0);
        for (int x = 0; x < width; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * width + x] >> 24) == 0) {
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void RegisterLobbyResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterLobbyStrings();
        using platform::gdi::ResourceStore;
        auto& store = ResourceStore::Instance();
        store.Add(nullptr, ResourceStore::Kind::Icon, MAKEINTRESOURCE(IDR_MAINFRAME),
                  MakeIconFile(DrawNormalIcon(), kSize, kSize, false, {}));
        store.Add(nullptr, ResourceStore::Kind::Icon, MAKEINTRESOURCE(IDI_MESSAGE),
                  MakeIconFile(DrawMessageIcon(), kSize, kSize, false, {}));
        store.Add(nullptr, ResourceStore::Kind::Bitmap, MAKEINTRESOURCE(IDB_BANNER), DrawBanner());
        store.Add(nullptr, ResourceStore::Kind::Bitmap, MAKEINTRESOURCE(IDB_FIND_ROOMS), DrawFindRooms());
        // The cursors are drawn with the skin (tools/skin) into the program folder; without the
        // file the windows keep the system's hand.
        const std::string hand = platform::ProgramFolder() + "\\LobbyResources\\209.cur";
        std::ifstream in(platform::ResolvePath(hand), std::ios::binary);
        std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!data.empty()) {
            store.Add(nullptr, ResourceStore::Kind::Cursor, MAKEINTRESOURCE(IDC_HAND_POINT), std::move(data));
        }
    });
}
