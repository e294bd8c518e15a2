// The key decoder on any bytes, reading a terminal or (bit 0x40 of the
// first byte) lines of text, in pieces whose sizes the first byte chooses,
// with the pause that ends a lone Esc after every piece when its top bit is
// set. Every key that comes out is a character code 1..255 or one of the
// PC's extended codes, nothing stays held after a pause, and the same bytes
// in one piece give the same keys as byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// The PC's extended codes: 0 and one of these scan codes.
bool known_scan(int scan) {
    static constexpr int kRanges[][2] = {
        {1, 1},     {3, 3},     {14, 28},   {30, 41},   {43, 53},   {59, 68},   {71, 73},
        {75, 75},   {77, 77},   {79, 113},  {115, 132}, {141, 141}, {145, 147}, {151, 153},
        {155, 155}, {157, 157}, {159, 163}, {165, 165},
    };
    for (const auto& r : kRanges)
        if (scan >= r[0] && scan <= r[1]) return true;
    return false;
}

bool known_key(int k) { return (k >= 1 && k <= 255) || (k > 256 && k < 512 && known_scan(k - 256)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + (data[0] & 0x0F);
    const bool pause_between = (data[0] & 0x80) != 0;
    const auto source =
        (data[0] & 0x40) != 0 ? con::KeyDecoder::Source::kLines : con::KeyDecoder::Source::kTerminal;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    con::KeyDecoder pieces(source);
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
        con::KeyDecoder whole(source), single(source);
        std::vector<int> a, b;
        whole.feed(bytes, a);
        for (char c : bytes) single.feed(std::string_view(&c, 1), b);
        whole.timeout(a);
        single.timeout(b);
        require(a == b && a == keys);
    }
    return 0;
}
