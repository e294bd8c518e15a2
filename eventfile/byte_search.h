// Byte searches over the short lines of the event data file, sixteen bytes
// at a time (SSE2; plain code elsewhere). The reader needs them for every
// line, so they are inline and make no library call.
//
// They read whole 16-byte blocks: the caller guarantees that the bytes up to
// `n` rounded up to a multiple of 16, or the 16 or 64 bytes the function
// looks at, may be read (the reader's buffer carries kSearchSlack bytes
// behind its data).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eventfile {

constexpr std::size_t kSearchSlack = 64;

// The index of the first byte equal to `c` in p[0..n), or n: bytes past `n`
// never count as a match.
inline std::size_t find_byte(const char* p, std::size_t n, char c) {
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(c);
    for (std::size_t i = 0; i < n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)));
        if (hits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
            return at < n ? at : n;
        }
    }
    return n;
#else
    const void* hit = std::memchr(p, c, n);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
#endif
}

// The index of the lowest bit set in a mask that is not zero. Stated for a
// mask known to be non-zero, it needs no test for zero.
inline std::size_t lowest_bit(uint64_t nonzero) {
#if defined(__GNUC__)
    return static_cast<std::size_t>(__builtin_ctzll(nonzero));
#else
    return static_cast<std::size_t>(std::countr_zero(nonzero));
#endif
}

// One bit for each of the 64 bytes at p that equals `c`, the first byte
// lowest.
inline uint64_t match_bits64(const char* p, char c) {
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(c);
    const auto hits = [&](std::size_t i) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, pattern)))};
    };
    return hits(0) | hits(1) << 16 | hits(2) << 32 | hits(3) << 48;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= uint64_t{p[i] == c} << i;
    return bits;
#endif
}

// One bit for each of the 16 bytes at p that is a decimal digit, the first
// byte lowest.
inline uint32_t digit_bits16(const char* p) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i offset = _mm_sub_epi8(block, _mm_set1_epi8('0'));  // digits become 0 to 9
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
    return static_cast<uint32_t>(_mm_movemask_epi8(digit));
#else
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= uint32_t{static_cast<unsigned char>(p[i] - '0') <= 9} << i;
    return bits;
#endif
}

}  // namespace eventfile
