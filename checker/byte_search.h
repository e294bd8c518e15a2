// Finding a byte in a short run of bytes eight at a time. The event data
// file reader calls this for every line, so it is inline and avoids a
// library call per line.
//
// It reads whole 8-byte words: the caller guarantees that the bytes up to
// `n` rounded up to a multiple of 8 may be read (the reader's buffers carry
// that much slack); bytes past `n` never count as a match.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace checker {

constexpr std::size_t kSearchSlack = 8;

// The index of the first byte equal to `c` in p[0..n), or n.
inline std::size_t find_byte(const char* p, std::size_t n, char c) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHighs = 0x8080808080808080u;
        const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
        for (std::size_t i = 0; i < n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            const uint64_t x = word ^ pattern;
            // The lowest flagged byte is the first zero byte of x: borrows
            // can only flag bytes above a true zero.
            const uint64_t hits = (x - kOnes) & ~x & kHighs;
            if (hits != 0) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
                return at < n ? at : n;
            }
        }
        return n;
    } else {
        const void* hit = std::memchr(p, c, n);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
    }
}

}  // namespace checker
