#pragma once
// Copying short runs of UTF-16 characters (field slots, keys) without a library call.
#include <cstddef>
#include <cstring>

namespace rt {

inline char16_t* copyChars(char16_t* out, const char16_t* in, std::ptrdiff_t n)
{
    if (n > 32) {
        std::memcpy(out, in, std::size_t(n) * 2);
        return out + n;
    }
    for (; n >= 4; n -= 4, in += 4, out += 4)
        std::memcpy(out, in, 8);
    if (n & 2) {
        std::memcpy(out, in, 4);
        out += 2;
        in += 2;
    }
    if (n & 1)
        *out++ = *in;
    return out;
}

} // namespace rt
