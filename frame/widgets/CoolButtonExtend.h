#pragma once
// The frame's skinned push button: its picture comes from a bitmap file of the skin when that file
// exists and loads, and from the program's bitmap resource otherwise.

#include "platform/skin/CoolButtonEx.h"

class CCoolButtonExtend : public CCoolButtonEx {
public:
    // `path` null, missing or not a picture: the resource `resourceId` of `module`.
    BOOL SetImage(const char* path, UINT resourceId, HINSTANCE module);
};
