// Free lists of small memory blocks by size, one set per thread, for what the scene makes and
// destroys by the hundred (game objects, components, the liveness blocks their handles share): a
// new one takes the block of one destroyed before it instead of going through malloc. Blocks are
// kept for reuse while the thread lives and given back when it ends. Under AddressSanitizer every
// block goes straight to the system allocator, so that use after free is still caught.
#pragma once

#include <cstddef>
#include <new>

namespace engine::blockpool {

// Blocks up to this size are pooled (in steps of 16 bytes); larger ones go to operator new.
inline constexpr std::size_t kLargestPooled = 1024;

void* Allocate(std::size_t size);
// `size` is the one given to Allocate.
void Release(void* block, std::size_t size) noexcept;

// For allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::blockpool

// Class-level operator new and delete through the pool, for a class and everything derived from
// it (the sized delete of a class with a virtual destructor receives the size of the whole object).
#define ENGINE_POOLED_ALLOCATION                                                                  \
    static void* operator new(std::size_t size) { return ::engine::blockpool::Allocate(size); } \
    static void operator delete(void* p, std::size_t size) noexcept {                            \
        ::engine::blockpool::Release(p, size);                                                  \
    }                                                                                           \
    static void* operator new(std::size_t size, std::align_val_t align) {                        \
        return ::operator new(size, align);                                                     \
    }                                                                                           \
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {         \
        ::operator delete(p, align);                                                            \
    }
