// replay_NAME CORPUS_DIR [SECONDS]: runs fuzz target NAME once on every file
// of its seed corpus, as libFuzzer would, in the normal build (any compiler)
// and the sanitizer build, so the targets' own checks hold in `make test`. A
// failing check aborts; a missing or empty corpus fails too, and so does an
// input that takes more than SECONDS (10 unless told) of processor time,
// which is named.
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input being run, for the handler: its name and a line about it.
char g_overrun[512];
size_t g_overrun_len = 0;

void on_overrun(int) {
    ssize_t ignored = write(2, g_overrun, g_overrun_len);
    (void)ignored;
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [SECONDS]\n", argv[0]);
        return 2;
    }
    const long seconds = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 10;
    if (seconds <= 0) {
        std::fprintf(stderr, "%s: SECONDS is a number above 0, not '%s'\n", argv[0], argv[2]);
        return 2;
    }
    std::error_code ec;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(argv[1], ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    if (ec || inputs.empty()) {
        std::fprintf(stderr, "%s: no seed corpus in %s\n", argv[0], argv[1]);
        return 1;
    }
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    // Processor time, not time on the clock: a loaded machine makes no input
    // too slow.
    struct sigaction sa {};
    sa.sa_handler = on_overrun;
    sigaction(SIGPROF, &sa, nullptr);
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", p.filename().c_str());
        const int n = std::snprintf(g_overrun, sizeof g_overrun, "%s: %s took more than %ld s of processor time\n",
                                    argv[0], p.filename().c_str(), seconds);
        g_overrun_len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof g_overrun - 1);
        itimerval bound{};
        bound.it_value.tv_sec = seconds;
        setitimer(ITIMER_PROF, &bound, nullptr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const itimerval off{};
        setitimer(ITIMER_PROF, &off, nullptr);
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
