#pragma once
// Handles of GDI objects: type, description, deletion.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <type_traits>

// A GDI handle as SelectObject returns it: it converts to whichever handle type the caller keeps
// (HGDIOBJ, HBITMAP, HFONT ...), as the untyped handle does on Windows.
class GdiHandle {
public:
    constexpr GdiHandle(HGDIOBJ handle = nullptr) : m_handle(handle) {}
    template <typename H>
    requires std::is_pointer_v<H>
    operator H() const { return reinterpret_cast<H>(m_handle); }
    explicit operator bool() const { return m_handle != nullptr; }
    HGDIOBJ get() const { return m_handle; }
    friend bool operator==(GdiHandle a, std::nullptr_t) { return a.m_handle == nullptr; }

private:
    HGDIOBJ m_handle;
};

// Deletes a pen, brush, font, bitmap or region; a stock object stays. A device that has the object
// selected keeps using it until it selects another.
BOOL DeleteObject(HGDIOBJ object);
template <typename H>
requires std::is_pointer_v<H> BOOL DeleteObject(H object) {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}
DWORD GetObjectType(HGDIOBJ object);
template <typename H>
requires std::is_pointer_v<H> DWORD GetObjectType(H object) {
    return GetObjectType(reinterpret_cast<HGDIOBJ>(object));
}
// Fills `buffer` with the object's LOGPEN, LOGBRUSH, LOGFONT, BITMAP or DIBSECTION; returns the
// bytes written (or needed when `buffer` is null), 0 on failure.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
template <typename H>
requires std::is_pointer_v<H>
int GetObject(H object, int size, LPVOID buffer) {
    return GetObject(reinterpret_cast<HGDIOBJ>(object), size, buffer);
}
#define GetObjectA GetObject
