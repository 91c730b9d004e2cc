#pragma once
// What a tab button tells its group when it is pressed.

#include "platform/base/Types.h"

class ITabButtonMouseEvent {
public:
    virtual LRESULT OnTabClick(UINT controlId, int index) = 0;

protected:
    ~ITabButtonMouseEvent() = default;
};
