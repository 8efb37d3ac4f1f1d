// An object that lives as long as counted references to it exist, and the
// reference that counts.
#pragma once

#include <cstdint>
#include <utility>

namespace Brellik
{
class CRefCountObject
{
public:
    CRefCountObject() = default;
    CRefCountObject(const CRefCountObject&) = delete;
    CRefCountObject& operator=(const CRefCountObject&) = delete;
    virtual ~CRefCountObject() = default;

    void AddRef() { ++refCount; }
    // Deletes the object when the last reference goes.
    void Release()
    {
        if (--refCount == 0)
            delete this;
    }
    uint32_t RefCount() const { return refCount; }

private:
    uint32_t refCount = 0;
};

// Holds one counted reference to a CRefCountObject (or null).
template <class T> class CRefPtr
{
public:
    CRefPtr() = default;
    explicit CRefPtr(T* object) : object(object)
    {
        if (object)
            object->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.object) {}
    CRefPtr(CRefPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    CRefPtr& operator=(CRefPtr other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    ~CRefPtr()
    {
        if (object)
            object->Release();
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};
} // namespace Brellik
