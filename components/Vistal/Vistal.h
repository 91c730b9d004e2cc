#pragma once
// The web-window component ("Vistal.dll"), created through the component loader: factory
// "CreateVistal" with IID_IVistal and a version whose major byte is 1 or 2 (the frame asks for
// 0x01010100, the lobby for 0x02010200). It shows web pages in a window of its own and tells its
// sink of every navigation there.

#include "components/ComponentBase.h"

// {42FA5698-BF1F-4B55-AE24-834C11C012FD}
constexpr GUID IID_IVistal = {0x42FA5698, 0xBF1F, 0x4B55, {0xAE, 0x24, 0x83, 0x4C, 0x11, 0xC0, 0x12, 0xFD}};

// What the component tells its user; one slot.
class IVistalSink {
public:
    // A page of the window navigates to `url` (GBK); the answer is the sink's own.
    virtual int OnNavigate(LPCSTR url) = 0;

protected:
    ~IVistalSink() = default;
};

class IVistal : public IComponentBase {
public:
    // Slots in this order; a module built apart relies on it. Slot 0 (IsReady) initialises the
    // component and answers whether it can show pages; slot 1 (Release) frees it and its window.
    // Slot 2 is one the system never calls; it keeps the later ones in their places.
    virtual void Reserved() = 0;
    // The size of the page area for the next page, in pixels.
    virtual void SetSize(int width, int height) = 0;
    // Shows the address (GBK) in the component's window, made on first use and centred on the screen.
    virtual void OpenUrl(LPCSTR url) = 0;
    // Who hears of the navigations (null: nobody); not owned.
    virtual void SetSink(IVistalSink* sink) = 0;

protected:
    ~IVistal() = default;
};
