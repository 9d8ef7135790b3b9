#pragma once

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEVO_ALLOCATION_HOOKS 1
#endif
#endif
#if !defined(ZEVO_ALLOCATION_HOOKS) && defined(__SANITIZE_ADDRESS__)
#define ZEVO_ALLOCATION_HOOKS 1
#endif

#ifdef ZEVO_ALLOCATION_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

// Counts the bytes that the process allocates (malloc and new alike, in
// any thread) while the counter lives, through the sanitizer's allocation
// hooks; available() is false in a build without them. One at a time.
class AllocationCounter
{
public:
    AllocationCounter()
    {
#ifdef ZEVO_ALLOCATION_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        m_available = installed;
#endif
        state().bytes = 0;
        state().counting = true;
    }
    ~AllocationCounter() { state().counting = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    bool available() const { return m_available; }
    size_t bytes() const { return state().bytes; }

private:
    struct State
    {
        std::atomic<bool> counting{false};
        std::atomic<size_t> bytes{0};
    };
    static State& state()
    {
        static State s;
        return s;
    }
#ifdef ZEVO_ALLOCATION_HOOKS
    static void onMalloc(const volatile void*, size_t size)
    {
        State& s = state();
        if (s.counting.load(std::memory_order_relaxed))
            s.bytes.fetch_add(size, std::memory_order_relaxed);
    }
    static void onFree(const volatile void*) {}
#endif

    bool m_available = false;
};
