// The C:\AUTOEXEC.BAT stage on a file of the fuzzer's bytes: the PATH scan
// of its lines, the cut of the batch directory and, for a file without a
// PATH line, the append. The batch directory ends in "\" and holds at most
// 60 characters; the file is either left byte for byte as it was or gets
// exactly one PATH line at its end (a single trailing ^Z dropped first)
// that a second run then finds, leaving the file alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.h"
#include "console/dos/dos.h"
#include "fuzz/fuzz_tree.h"
#include "installer/pathline.h"
#include "installer/stages.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::string read_all(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string c_dir, a_dir;

installer::State run_stage() {
    fuzz::reset_machine();
    fuzz::mount('A', a_dir, true);
    fuzz::mount('C', c_dir, false);
    dos::select_drive(0);
    installer::State state;
    state.source_drive = 0;
    installer::find_batch_dir(state);
    require(dos::current_drive() == 0);
    return state;
}

void require_batch_dir(const installer::State& state) {
    if (state.no_autoexec) return;
    require(!state.batch_dir.empty() && state.batch_dir.back() == '\\');
    require(state.batch_dir.size() <= installer::kBatchDirMax);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_console();
    c_dir = fuzz::make_dir("c");
    a_dir = fuzz::make_dir("a");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string before(reinterpret_cast<const char*>(data), size);
    const std::string host = fuzz::write_file("c/AUTOEXEC.BAT", before);

    // The cut on its own, over the whole input as one upper-cased line.
    std::string upper_line = before;
    for (char& c : upper_line)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string cut = installer::cut_batch_dir(upper_line);
    require(cut.empty() || (cut.back() == '\\' && cut.size() <= installer::kBatchDirMax));

    const installer::State first = run_stage();
    require(!first.no_autoexec);
    require_batch_dir(first);
    const std::string after = read_all(host);
    if (after == before) return 0;

    // Appended: the old bytes (less one trailing ^Z), then the PATH line.
    std::string expected = before;
    if (!expected.empty() && expected.back() == 26) expected.pop_back();
    if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
    expected += "PATH = C:\\\r\n";
    require(after == expected);
    require(first.batch_dir == "C:\\");

    const installer::State second = run_stage();
    require(read_all(host) == after);
    require(second.batch_dir == "C:\\");
    return 0;
}
