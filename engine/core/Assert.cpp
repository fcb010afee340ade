/*
 * Prints the failed condition with its place and hint to stderr, then aborts, so it never returns.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace sl::detail {

void assertFailed(const char* condition, const char* file, int line, const char* hint) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  fix: %s\n", file, line, condition, hint);
    std::fflush(stderr);
    std::abort();
}

} // namespace sl::detail
