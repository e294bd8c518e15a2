// The machine's encoding in DOSCON_MACHINE, which a program takes from its
// environment: any text either is refused or decodes to a machine that
// names a drive and whose encoding decodes to the same machine again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/dos/machine.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool same(const dos::Machine& a, const dos::Machine& b) {
    if (a.current != b.current || a.dos_path != b.dos_path || a.year != b.year ||
        a.month != b.month || a.day != b.day)
        return false;
    for (int i = 0; i < dos::kDrives; ++i) {
        const dos::Drive &x = a.drives[i], &y = b.drives[i];
        if (x.mounted != y.mounted) return false;
        if (x.mounted && (x.root != y.root || x.cwd != y.cwd || x.readonly != y.readonly ||
                          x.fixed_free != y.fixed_free || x.root_fd != y.root_fd || x.root_dev != y.root_dev ||
                          x.root_ino != y.root_ino))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    dos::Machine first;
    if (!dos::decode_machine(text, &first)) return 0;
    require(first.current >= 0 && first.current < dos::kDrives && first.drives[first.current].mounted);
    bool any = false;
    for (const dos::Drive& d : first.drives) {
        if (!d.mounted) continue;
        any = true;
        require(!d.root.empty() && d.root[0] == '/' && !d.cwd.empty() && d.cwd[0] == '\\' && d.root_fd >= 0);
        require(!d.dir);  // the text alone holds no descriptor
    }
    require(any);  // a machine that decodes names a drive
    dos::Machine again;
    require(dos::decode_machine(dos::encode_machine(first), &again));
    require(same(first, again));
    return 0;
}
