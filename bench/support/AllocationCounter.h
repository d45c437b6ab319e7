#pragma once
// Counts heap allocations by replacing the global operator new and delete of a benchmark
// program. Include it from exactly one source of a program.
//
// With BIKESTUNT_ALLOC_TRACE=<n> in the environment, the first n allocations made while tracing
// is on print their call stack to stderr, to find where the remaining ones come from.
#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {

struct AllocationCounter {
    static inline uint64_t count = 0;
    static inline bool tracing = false;
    static inline int traceBudget = -1;  // -1: not read from the environment yet
    static inline bool inTrace = false;

    // Starts printing call stacks, if the environment asks for them.
    static void beginTrace() {
        if (traceBudget < 0) {
            const char* value = std::getenv("BIKESTUNT_ALLOC_TRACE");
            traceBudget = value ? std::atoi(value) : 0;
        }
        tracing = traceBudget > 0;
    }
    static void endTrace() { tracing = false; }

    static void note(std::size_t size) {
        ++count;
        if (!tracing || inTrace || traceBudget <= 0) return;
        inTrace = true;
        --traceBudget;
        void* frames[24];
        const int depth = backtrace(frames, 24);
        std::fprintf(stderr, "allocation of %zu bytes:\n", size);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
        inTrace = false;
    }
};

// Allocations made while it lives.
class AllocationWindow {
public:
    AllocationWindow() : start_(AllocationCounter::count) {}
    uint64_t allocations() const { return AllocationCounter::count - start_; }

private:
    uint64_t start_;
};

}  // namespace bench

void* operator new(std::size_t size) {
    bench::AllocationCounter::note(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t align) {
    bench::AllocationCounter::note(size);
    const std::size_t a = std::size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// The compiler sees `free` meet memory from `new` once these are inlined; here that is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
