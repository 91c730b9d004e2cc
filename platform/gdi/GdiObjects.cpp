/*
 * Looks a handle up in the shared object table and lets the object behind it answer, so deletion,
 * type and description take the same path for every kind of GDI object. A handle that the table
 * does not resolve gives FALSE or 0.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/ObjectTable.h"

using platform::gdi::ObjectTable;

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) {
        return FALSE;
    }
    auto found = ObjectTable::Instance().Get<platform::gdi::GdiObject>(object);
    if (!found) {
        return FALSE;
    }
    // Deleting a stock object succeeds and does nothing, as the callers expect.
    return found->IsStock() || ObjectTable::Instance().Remove(reinterpret_cast<UINT_PTR>(object)) ? TRUE
                                                                                                  : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    auto found = ObjectTable::Instance().Get<platform::gdi::GdiObject>(object);
    return found ? found->Type() : 0;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    auto found = ObjectTable::Instance().Get<platform::gdi::GdiObject>(object);
    // A negative size stops here, so Describe need not expect one; a null buffer passes through
    // and asks for the size needed.
    if (!found || size < 0) {
        return 0;
    }
    return found->Describe(size, buffer);
}
