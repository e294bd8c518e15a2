// The terminal key decoder on any bytes, in pieces whose sizes the first
// byte chooses, with the pause that ends a lone Esc after every piece when
// its top bit is set. Every key that comes out is a character code 1..255 or
// one of the extended codes the programs know, nothing stays held after a
// pause, and the same bytes in one piece give the same keys as byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool known_key(int k) {
    if (k >= 1 && k <= 255) return true;
    if (k == 256 + 15) return true;  // Shift-Tab
    if (k >= con::key::kF1 && k <= con::key::kF10) return true;
    for (int code : {con::key::kHome, con::key::kUp, con::key::kPgUp, con::key::kLeft,
                     con::key::kRight, con::key::kEnd, con::key::kDown, con::key::kPgDn,
                     con::key::kInsert, con::key::kDelete})
        if (k == code) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + (data[0] & 0x0F);
    const bool pause_between = (data[0] & 0x80) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    con::KeyDecoder pieces;
    std::vector<int> keys;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        pieces.feed(bytes.substr(at, piece), keys);
        if (pause_between) {
            pieces.timeout(keys);
            require(!pieces.pending());
        }
    }
    pieces.timeout(keys);
    require(!pieces.pending());
    for (int k : keys) require(known_key(k));

    if (!pause_between) {
        con::KeyDecoder whole, single;
        std::vector<int> a, b;
        whole.feed(bytes, a);
        for (char c : bytes) single.feed(std::string_view(&c, 1), b);
        whole.timeout(a);
        single.timeout(b);
        require(a == b && a == keys);
    }
    return 0;
}
