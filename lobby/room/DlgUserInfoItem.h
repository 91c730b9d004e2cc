#pragma once
// What the user card asks of each of its pages: to lay its children out for a size, to paint its
// background, and to fill itself again from the card's user.

#include "platform/base/Types.h"

class IDlgUserInfoItem {
public:
    virtual void OnPageSize(int width, int height) = 0;
    virtual void PaintBackground(HDC dc, int width, int height) = 0;
    virtual BOOL RefreshPage() = 0;

protected:
    ~IDlgUserInfoItem() = default;
};
