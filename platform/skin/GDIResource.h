#pragma once
// A drawing resource that can be held loaded: while it is locked at least once it stays in memory;
// a resource that knows where it comes from may let go of its contents when the last lock goes.

class IGDIResource {
public:
    // Both return the lock count after the call.
    virtual int LockResource() = 0;
    virtual int UnLockResource() = 0;
    virtual int GetReferenceCount() const = 0;

protected:
    ~IGDIResource() = default;
};
