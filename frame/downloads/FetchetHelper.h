#pragma once
// The loader of the download component: loads "Fetchet.dll" from the program folder and makes one
// downloader object; releasing ends the object (and a transfer it runs) and frees the library.

#include "components/Fetchet/Fetchet.h"
#include "platform/base/Types.h"

class CIFetchetHelper {
public:
    CIFetchetHelper() = default;
    ~CIFetchetHelper();
    CIFetchetHelper(const CIFetchetHelper&) = delete;
    CIFetchetHelper& operator=(const CIFetchetHelper&) = delete;

    // FALSE for a missing library or export, a refusal or an exception out of the factory; the
    // library stays loaded. A second Create releases the first object.
    BOOL Create(void* context, const char* folder);
    IFetchet* GetInterface() const { return m_pFetchet; }
    void Release();

private:
    IFetchet* m_pFetchet = nullptr;
    HMODULE m_hModule = nullptr;
    BOOL m_bCreated = FALSE;
};
