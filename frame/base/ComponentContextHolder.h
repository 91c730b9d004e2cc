#pragma once
// The one component context of the frame: the first one handed in (by the panel's chat view, or
// through IQuillet::SetRightView) is kept and handed on to the game window, the props client and
// the download component. The holder never owns it: the component that made it frees it.

#include "components/Korrin/ChatComponent.h"

class CComponentContextHolder {
public:
    // Keeps the context only when none is held yet; whether one is held.
    BOOL Attach(IComponentContext* context);
    IComponentContext* GetInterface() const { return m_pContext; }
    void Clear();

private:
    IComponentContext* m_pContext = nullptr;
};

extern CComponentContextHolder g_ComponentContext;
