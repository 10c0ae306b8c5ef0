#include "engine/core/BlockPool.h"

namespace engine::blockpool {

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKPOOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKPOOL_PASS_THROUGH 1
#endif
#endif

#ifdef ENGINE_BLOCKPOOL_PASS_THROUGH

void* Allocate(std::size_t size) {
    return ::operator new(size);
}
void Release(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargestPooled / kStep;

struct FreeBlock {
    FreeBlock* next;
};

// The thread's lists; given back to the system when the thread ends.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    ~Lists();
};

// Trivially destructible, so still readable while the thread's other locals are destroyed: a
// block released after the lists are gone goes straight back to the system.
thread_local bool listsGone = false;
thread_local Lists lists;

Lists::~Lists() {
    listsGone = true;
    for (FreeBlock*& head : heads) {
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kStep;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > kLargestPooled || listsGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeBlock*& head = lists.heads[c];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new((c + 1) * kStep);
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled || listsGone) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = lists.heads[ClassOf(size)];
    head = new (block) FreeBlock{head};
}

#endif

}  // namespace engine::blockpool
