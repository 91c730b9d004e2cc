/*
 * Runs a load as one sequence in which each failing step throws a short text; the catch blocks
 * store it and undo the steps already done.
 */
#include "lobby/core/loaders/ComponentLoader.h"

#include "platform/base/Gbk.h"

CComponentLoader::CComponentLoader(LPCSTR fileName, LPCSTR factoryName, ReleaseProc release)
    : m_strFileName(fileName), m_strFactoryName(factoryName), m_pfnRelease(release) {}

CComponentLoader::~CComponentLoader() {
    Release();
}

void CComponentLoader::Release() {
    // The object goes before the library, because the code of its release lives there. Both
    // members become null, so a second call does nothing.
    if (m_pObject != nullptr) {
        m_pfnRelease(m_pObject);
        m_pObject = nullptr;
    }
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL CComponentLoader::Load(const std::function<void*(FARPROC factory)>& create) {
    Release();
    m_szErrorText[0] = 0;
    try {
        m_hModule = ::LoadLibraryA(m_strFileName.c_str());
        if (m_hModule == nullptr) {
            throw "组件加载失败";
        }
        FARPROC factory = ::GetProcAddress(m_hModule, m_strFactoryName.c_str());
        if (factory == nullptr) {
            throw "无法找到组件创建导出函数";
        }
        m_pObject = create(factory);
        if (m_pObject == nullptr) {
            throw "组件创建失败";
        }
        return TRUE;
    } catch (LPCSTR text) {
        Fail(text);
    } catch (...) {
        Fail("发生未知异常错误");
    }
    return FALSE;
}

void CComponentLoader::Fail(LPCSTR text) {
    // Release leaves the text alone, so it can still be read after the unload.
    platform::CopyGbk(m_szErrorText, text);
    Release();
}
