#pragma once

// Heap accounting for a benchmark program: every malloc of the process, Qt's included, goes
// through the replacements below, which keep the bytes in use, their peak, and how many blocks
// and bytes were handed out. The replacements are definitions: include this header in exactly
// one file of a program (each benchmark program is one file).

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern "C" {
void *__libc_malloc(size_t);
void __libc_free(void *);
void *__libc_realloc(void *, size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace heap {
// Bytes in use now and their highest value since someone last reset g_peak.
inline std::atomic<long long> g_current{0}, g_peak{0};
// Blocks handed out (a realloc counts as one) and their bytes, since the program started.
inline std::atomic<long long> g_allocations{0}, g_allocatedBytes{0};

inline void account(long long delta)
{
    const long long now = g_current.fetch_add(delta) + delta;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

inline void *handedOut(void *p)
{
    if (p) {
        const auto n = (long long)malloc_usable_size(p);
        account(n);
        g_allocations.fetch_add(1);
        g_allocatedBytes.fetch_add(n);
    }
    return p;
}

// What was handed out between two points of the program.
struct Tally
{
    long long allocations = 0;
    long long bytes = 0;
    static Tally now() { return Tally{g_allocations.load(), g_allocatedBytes.load()}; }
    Tally operator-(const Tally &o) const { return Tally{allocations - o.allocations, bytes - o.bytes}; }
    Tally operator+(const Tally &o) const { return Tally{allocations + o.allocations, bytes + o.bytes}; }
};
// The blocks and bytes handed out per iteration of each case that kept them, by run name.
inline std::map<std::string, Tally> &perCase()
{
    static std::map<std::string, Tally> cases;
    return cases;
}

// "Heap: what = r (target <= t) ok", or OVER TARGET, for the blocks handed out per iteration of two
// cases; a case that kept none fails the program.
inline void blocksRatio(const char *what, const std::string &measured, const std::string &base, double target)
{
    const auto m = perCase().find(measured), b = perCase().find(base);
    if (m == perCase().end() || b == perCase().end() || b->second.allocations <= 0) {
        std::fprintf(stderr, "no heap figures for %s or %s\n", measured.c_str(), base.c_str());
        std::exit(1);
    }
    const double r = double(m->second.allocations) / double(b->second.allocations);
    std::printf("Heap: %s = %.2f (target <= %.2f) %s [%lld / %lld blocks, %.0f / %.0f kB]\n", what, r, target,
                r <= target ? "ok" : "OVER TARGET", m->second.allocations, b->second.allocations,
                double(m->second.bytes) / 1024, double(b->second.bytes) / 1024);
}
} // namespace heap

extern "C" {
void *malloc(size_t n)
{
    return heap::handedOut(__libc_malloc(n));
}
void free(void *p)
{
    if (p)
        heap::account(-(long long)malloc_usable_size(p));
    __libc_free(p);
}
void *calloc(size_t n, size_t s)
{
    return heap::handedOut(__libc_calloc(n, s));
}
void *realloc(void *old, size_t n)
{
    const long long before = old ? (long long)malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    if (p) {
        const auto after = (long long)malloc_usable_size(p);
        heap::account(after - before);
        heap::g_allocations.fetch_add(1);
        heap::g_allocatedBytes.fetch_add(after);
    } else if (n == 0) {
        heap::account(-before);
    }
    return p;
}
void *memalign(size_t a, size_t n)
{
    return heap::handedOut(__libc_memalign(a, n));
}
void *aligned_alloc(size_t a, size_t n)
{
    return memalign(a, n);
}
int posix_memalign(void **out, size_t a, size_t n)
{
    *out = memalign(a, n);
    return *out ? 0 : 12;
}
}
