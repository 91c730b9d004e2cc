#pragma once
// The settings object's loader of the props client component ("Zallit.dll"). A failure keeps its
// text (and writes it to the debugging output); the props features are then off.

#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CPropertyOperateHelper : public CComponentLoader {
public:
    CPropertyOperateHelper();

    BOOL Create();
    IPropertyOperate* GetInterface() const { return static_cast<IPropertyOperate*>(Object()); }
};
