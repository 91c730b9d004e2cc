#pragma once
// The prop-information component ("VoPropertyInfoMgr.dll"), created through the component loader:
// factory "CreateVoPropertyInfoMgr" with IID_IVoPropertyInfoMgr. It tells of each prop its kinds:
// the prop's object gives its information, whose items each give a kind.

#include "platform/base/Types.h"

// {A9C0A895-AF8D-4633-ABF6-D200F786FBB1}
constexpr GUID IID_IVoPropertyInfoMgr = {
    0xA9C0A895, 0xAF8D, 0x4633, {0xAB, 0xF6, 0xD2, 0x00, 0xF7, 0x86, 0xFB, 0xB1}};
constexpr DWORD VO_PROPERTY_INFO_MGR_VERSION = 0x01010300;
// {991E3FEE-33FB-4995-B011-D4C7D271526A}
constexpr GUID IID_IVoPropertyInfo = {
    0x991E3FEE, 0x33FB, 0x4995, {0xB0, 0x11, 0xD4, 0xC7, 0xD2, 0x71, 0x52, 0x6A}};
constexpr DWORD VO_PROPERTY_INFO_VERSION = 0x01010C00;
// {D611BBC3-D22D-40EC-AA97-7D9D41B0EBE6}
constexpr GUID IID_IVoPropertyKind = {
    0xD611BBC3, 0xD22D, 0x40EC, {0xAA, 0x97, 0x7D, 0x9D, 0x41, 0xB0, 0xEB, 0xE6}};
constexpr DWORD VO_PROPERTY_KIND_VERSION = 0x01010100;

class IVoPropertyKind {
public:
    virtual int GetKind() = 0; // 0

protected:
    ~IVoPropertyKind() = default;
};

class IVoPropertyItem {
public:
    // The item's interface of that identifier and version, or null.
    virtual void* QueryInterface(const GUID* iid, DWORD version) = 0; // 0

protected:
    ~IVoPropertyItem() = default;
};

// The information of one prop: its items, first to last (null past the last).
class IVoPropertyInfo {
public:
    virtual IVoPropertyItem* FirstItem() = 0; // 0
    virtual IVoPropertyItem* NextItem() = 0;  // 1

protected:
    ~IVoPropertyInfo() = default;
};

class IVoPropertyObject {
public:
    virtual void Slot0() = 0;
    virtual void Slot1() = 0;
    virtual void* QueryInterface(const GUID* iid, DWORD version) = 0; // 2

protected:
    ~IVoPropertyObject() = default;
};

// The objects it hands out stay the manager's and live as long as it does.
class IVoPropertyInfoMgr {
public:
    // Reads the prop table; whether it could.
    virtual BOOL Initialize(int reserved) = 0; // 0
    // The object of a prop, or null for a prop it does not know.
    virtual IVoPropertyObject* GetProperty(int propId) = 0; // 1
    virtual BOOL IsReady() = 0;                             // 2
    virtual void Release() = 0;                             // 3

protected:
    ~IVoPropertyInfoMgr() = default;
};
