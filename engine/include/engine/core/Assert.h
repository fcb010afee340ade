#pragma once
// Programmer errors: a broken precondition aborts with the condition, the place and a hint at the fix.
// Bad data never asserts; loaders return Result<T> instead.

namespace sl::detail {
[[noreturn]] void assertFailed(const char* condition, const char* file, int line, const char* hint);
}

#define SL_ASSERT(cond, hint)                                                                                    \
    do {                                                                                                         \
        if (!(cond))                                                                                             \
            ::sl::detail::assertFailed(#cond, __FILE__, __LINE__, hint);                                         \
    } while (0)
