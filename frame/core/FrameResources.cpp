/*
 * Loads the numbered bitmap files of the program folder into the resource store, where code can
 * then find them by number.
 */
#include "frame/core/FrameResources.h"

#include "platform/base/Format.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/sys/Path.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace frame {

namespace {

// A new bitmap needs its number here as well as its file.
constexpr unsigned kBitmaps[] = {184, 199, 203, 207, 208, 210, 217, 220, 228, 229, 246, 247, 248,
                                 249, 250, 251, 252, 253, 254, 264, 270, 393, 433, 434, 435, 436};

} // namespace

void RegisterFrameResources(const std::string& programFolder) {
    for (const unsigned number : kBitmaps) {
        const std::string file =
            platform::FormatString("%s\\FrameResources\\%u.bmp", programFolder.c_str(), number);
        std::ifstream in(platform::ResolvePath(file), std::ios::binary);
        std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing or empty file is passed over without a message, and its number stays
        // unregistered.
        if (!data.empty()) {
            // The null module matches the null that CDlgLeaveMsg passes to LoadBitmap.
            platform::gdi::ResourceStore::Instance().Add(nullptr, platform::gdi::ResourceStore::Kind::Bitmap,
                                                         MAKEINTRESOURCE(number), std::move(data));
        }
    }
}

} // namespace frame
