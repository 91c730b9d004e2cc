#pragma once
// The GDI object behind an HRGN, and the C++ view of it that the window model works with.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <memory>

namespace platform::gdi {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(Region region) : region(std::move(region)) {}
    DWORD Type() const override { return OBJ_REGION; }

    Region region;
};

// The region an HRGN names, or null for a handle that is not a region.
const Region* RegionOf(HRGN rgn);
// A new HRGN holding `region` (the caller deletes it with DeleteObject).
HRGN NewRegionHandle(Region region);
// Replaces the region an HRGN holds; false for a handle that is not a region.
bool SetRegion(HRGN rgn, Region region);

} // namespace platform::gdi
