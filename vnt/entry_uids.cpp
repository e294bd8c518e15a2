#include "vnt/entry_uids.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace vnt {
namespace {

// A UID: the hash in hexadecimal digits, then the domain.
constexpr int kHexDigits = 16;
constexpr std::string_view kDomain = "@vnt";

// 64-bit FNV-1a over the parts of a key, each ended by a zero byte.
class Fnv {
public:
    Fnv& add(std::string_view s) {
        for (const char c : s) byte(static_cast<unsigned char>(c));
        byte(0);
        return *this;
    }
    Fnv& add(long n) { return add(std::to_string(n)); }
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};

// Mixes the bits of a hash, so that every bit depends on all of them.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

}  // namespace

// Blocks of 512 bits, one a key, 8 bits of the block set for it: one cache
// line and one page touched a key. The memory comes zeroed from the system
// and takes pages only as keys reach them.
struct EntryUids::Filter {
    static constexpr std::size_t kBlocks = std::size_t{1} << 17;  // 8 MB
    static constexpr unsigned kBitsPerKey = 8;
    struct Block {
        std::uint64_t words[8];
    };
    Block* blocks;

    Filter() : blocks(static_cast<Block*>(std::calloc(kBlocks, sizeof(Block)))) {
        if (!blocks) throw std::bad_alloc();
    }
    ~Filter() { std::free(blocks); }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    // Sets the key's bits; true when they were all set already.
    bool insert(std::uint64_t key) {
        const std::uint64_t h = mix(key);
        Block& b = blocks[h & (kBlocks - 1)];
        // The bits by double hashing within the block: a first, then steps of an odd stride.
        const unsigned first = static_cast<unsigned>(h >> 17) & 511, stride = (static_cast<unsigned>(h >> 26) & 511) | 1;
        bool all = true;
        for (unsigned i = 0; i < kBitsPerKey; ++i) {
            const unsigned bit = (first + i * stride) & 511;
            std::uint64_t& word = b.words[bit >> 6];
            const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
            all = all && (word & mask) != 0;
            word |= mask;
        }
        return all;
    }
};

EntryUids::EntryUids() : seen_(std::make_unique<Filter>()) {}
EntryUids::~EntryUids() = default;

std::uint32_t EntryUids::count_before(std::uint64_t key) {
    if (!seen_->insert(key)) return 0;
    return repeated_.try_emplace(key, 1).first->second++;
}

std::string EntryUids::next(std::string_view file_name, std::string_view name, int month, int day, int year) {
    Fnv key;
    key.add(file_name).add(name).add(month).add(day).add(year);
    const std::uint32_t count = count_before(key.value());
    char hex[kHexDigits + 1];
    std::snprintf(hex, sizeof hex, "%0*llx", kHexDigits,
                  static_cast<unsigned long long>(key.add(static_cast<long>(count)).value()));
    return std::string(hex).append(kDomain);
}

bool EntryUids::is_entry_uid(std::string_view uid) {
    if (uid.size() != kHexDigits + kDomain.size() || uid.substr(kHexDigits) != kDomain) return false;
    for (const char c : uid.substr(0, kHexDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace vnt
