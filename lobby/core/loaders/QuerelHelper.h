#pragma once
// The settings object's loader of the complaint form component ("QuerelDLL.dll"). A failure keeps
// its text (and writes it to the debugging output); the complaint form is then off.

#include "components/QuerelDLL/Querel.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CQuerelHelper : public CComponentLoader {
public:
    CQuerelHelper();

    // Created for the complaint server at `serverAddress` ("%d.%d.%d.%d") and `serverPort`.
    BOOL Create(LPCSTR serverAddress, WORD serverPort);
    IQuerel* GetInterface() const { return static_cast<IQuerel*>(Object()); }
};
