#pragma once
// The lobby's loader of the web-window component.

#include "components/Vistal/Vistal.h"
#include "lobby/core/loaders/TempldateHelper.h"

constexpr DWORD VISTAL_VERSION = 0x02010200;

class CIVistalHelper : public CTempldateHelper<IVistal> {
public:
    CIVistalHelper() : CTempldateHelper(IID_IVistal, VISTAL_VERSION, "Vistal.dll", "CreateVistal") {}

    // Creates the component and initialises it; TRUE when both succeed.
    BOOL Open() { return Create() && GetComponent()->IsReady(); }
};
