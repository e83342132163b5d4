#pragma once

#include <memory>

// An object owned at an address that stays while the owner moves it around (the groups
// keep pointers to their designs, the engine's set-up to the groups), reached with the
// constness of its owner: through a const owner only a const object.
template <class T> class COwned {
public:
    COwned(std::unique_ptr<T> object) : object_(std::move(object)) {}

    T& operator*() { return *object_; }
    const T& operator*() const { return *object_; }
    T* operator->() { return object_.get(); }
    const T* operator->() const { return object_.get(); }
    T* get() { return object_.get(); }
    const T* get() const { return object_.get(); }
    // Hands the object to a new owner; this one holds none after it.
    std::unique_ptr<T> Release() { return std::move(object_); }

private:
    std::unique_ptr<T> object_;
};
