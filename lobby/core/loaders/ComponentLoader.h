#pragma once
// What every loader of an outside component shares: the library by file name, its factory export,
// the object the factory gave, and Release, which hands the object back through the interface's
// own release operation and unloads the library. A failed load keeps a short text and leaves
// nothing loaded.

#include "platform/base/Types.h"
#include "platform/sys/Library.h"

#include <functional>
#include <string>

class CComponentLoader {
public:
    // How the interface is handed back; which slot holds release differs between the interfaces.
    using ReleaseProc = void (*)(void* object);

    CComponentLoader(LPCSTR fileName, LPCSTR factoryName, ReleaseProc release);
    virtual ~CComponentLoader();
    CComponentLoader(const CComponentLoader&) = delete;
    CComponentLoader& operator=(const CComponentLoader&) = delete;

    void Release();
    BOOL IsLoaded() const { return m_pObject != nullptr; }
    // The text of the last failed load, empty after a success.
    LPCSTR GetErrorText() const { return m_szErrorText; }

protected:
    // Releases what is held, loads the library, finds the factory and calls `create` with it,
    // keeping the object it returns. FALSE with the error text on any failure: "组件加载失败"
    // (no library), "无法找到组件创建导出函数" (no factory), "组件创建失败" (no object),
    // "发生未知异常错误" (anything thrown).
    BOOL Load(const std::function<void*(FARPROC factory)>& create);
    void* Object() const { return m_pObject; }

private:
    void Fail(LPCSTR text);

    std::string m_strFileName;
    std::string m_strFactoryName;
    ReleaseProc m_pfnRelease;
    HMODULE m_hModule = nullptr;
    void* m_pObject = nullptr;
    char m_szErrorText[128] = {};
};
