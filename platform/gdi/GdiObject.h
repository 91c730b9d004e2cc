#pragma once
// The base of every GDI object that a handle names: pens, brushes, fonts, bitmaps, regions and
// device contexts.

#include "platform/base/Types.h"

namespace platform::gdi {

class GdiObject {
public:
    virtual ~GdiObject() = default;
    // OBJ_PEN, OBJ_BRUSH, ... as GetObjectType reports it.
    virtual DWORD Type() const = 0;
    // GetObject: the object's record; returns the bytes it fills, or needs when `buffer` is null.
    virtual int Describe(int size, void* buffer) const {
        (void)size;
        (void)buffer;
        return 0;
    }

    // A stock object is never deleted.
    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }

private:
    bool m_stock = false;
};

} // namespace platform::gdi
