// An object that lives as long as counted references to it exist, and the
// reference that counts.
#pragma once

#include <cstdint>
#include <utility>

namespace Brellik
{
// An object deleted when its last counted reference goes (see CRefPtr).
class CRefCountObject
{
public:
    CRefCountObject() = default;
    CRefCountObject(const CRefCountObject&) = delete;
    CRefCountObject& operator=(const CRefCountObject&) = delete;
    virtual ~CRefCountObject() = default;

    void AddRef() { ++refCount; } // one more reference
    // Deletes the object when the last reference goes.
    void Release()
    {
        if (--refCount == 0)
            delete this;
    }
    uint32_t RefCount() const { return refCount; } // the references held now

private:
    uint32_t refCount = 0;
};

// Holds one counted reference to a CRefCountObject (or null).
template <class T> class CRefPtr
{
public:
    CRefPtr() = default;
    // Takes a reference to the object; null holds nothing.
    explicit CRefPtr(T* object) : object(object)
    {
        if (object)
            object->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.object) {} // one more reference to the same object
    // Takes the other's reference; the other holds nothing.
    CRefPtr(CRefPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    // Swaps in the other's reference; the old one is released with the argument.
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

    T* Get() const { return object; }                            // the object, or null
    T* operator->() const { return object; }                     // the object's members
    T& operator*() const { return *object; }                     // the object
    explicit operator bool() const { return object != nullptr; } // true when an object is held

private:
    T* object = nullptr;
};
} // namespace Brellik
