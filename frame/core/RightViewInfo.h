#pragma once
// The layout record of the right-hand panel. The frame always lays its panel out in the built-in
// arrangement: the loader only marks the default view, and the custom layout stays empty.

#include "platform/base/Types.h"

class CRightViewInfo {
public:
    CRightViewInfo() = default;
    virtual ~CRightViewInfo() = default;

    // Marks the default view; the file is not read (the frame has no custom layouts).
    BOOL Load(const char* path, BOOL wideScreen);
    BOOL IsDefaultView() const { return m_bDefaultView; }
    const char* GetSkinSourceDir() const { return m_szImageFolder; }
    BOOL IsLoaded() const { return m_bLoaded; }

private:
    BYTE m_bLoaded = 0;
    char m_szImageFolder[260] = {};
    BOOL m_bDefaultView = TRUE;
};

extern CRightViewInfo g_RightViewInfo;
