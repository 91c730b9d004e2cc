/*
 * Builds a linked chain of class records that lets code test an object's class and create objects
 * through a factory. A class declares its part with a DECLARE_ macro in its body and defines it
 * with the matching IMPLEMENT_ macro in one source file. GetThisClass names the record statically,
 * while the virtual GetRuntimeClass finds the record of the object's actual class.
 */
#pragma once
// Run-time class information: the class's name, its base, and a factory for the classes that can
// be created by name (frame windows, user-interface threads).

#include "platform/base/Types.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    CObject* (*m_pfnCreateObject)(); // null for a class that cannot be created this way
    // A function, not a pointer to the record, so the base's record is built when first asked for,
    // whatever the order of source files. It is null at the root.
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    // Gives null for a class without a factory, so callers must check the result.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// The expansion leaves the access at public; members declared after it are public until the next
// specifier.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const CRuntimeClass* GetThisClass();                                                              \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// The function-local static gives each class one record with a fixed address, which is what
// IsDerivedFrom compares.
#define ZB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                                      \
    const CRuntimeClass* class_name::GetThisClass() {                                                        \
        static const CRuntimeClass info = {#class_name, factory, &base_class_name::GetThisClass};            \
        return &info;                                                                                        \
    }                                                                                                        \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                               \
        return GetThisClass();                                                                               \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    ZB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// The class needs a default constructor. The object comes from new, so whoever receives it has to
// see to its deletion.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    ZB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
