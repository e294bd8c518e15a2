// Records how it was started into the file that SHELL_RECORD_FILE names, one
// block per run: its arguments, its working directory and the machine it saw.
// With SHELL_RECORD_PROBE set it also records, through the DOS layer, the
// free space of drive C: and whether drives A: and C: take a new file.
// Ends with the exit status that SHELL_RECORD_EXIT gives (default 0).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/dos/dos.h"

namespace {

const char* write_probe(const char* path) {
    dos::Stream* s = dos::open(path, "wb");
    if (s == nullptr) return "refused";
    dos::close(s);
    dos::remove(path);
    return "ok";
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = std::getenv("SHELL_RECORD_FILE");
    if (file == nullptr) return 99;
    std::FILE* out = std::fopen(file, "a");
    if (out == nullptr) return 98;
    std::fprintf(out, "run\n");
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg %s\n", argv[i]);
    char cwd[4096];
    std::fprintf(out, "cwd %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    const char* machine = std::getenv("DOSCON_MACHINE");
    std::fprintf(out, "machine %s\n", machine ? machine : "");
    const char* comspec = std::getenv("COMSPEC");
    std::fprintf(out, "comspec %s\n", comspec ? comspec : "");
    if (std::getenv("SHELL_RECORD_PROBE")) {
        dos::DiskFree f = dos::disk_free(3);
        std::fprintf(out, "free C %llu\n",
                     static_cast<unsigned long long>(f.avail_clusters) * f.sectors_per_cluster *
                         f.bytes_per_sector);
        std::fprintf(out, "write A %s\n", write_probe("A:\\PROBE.TMP"));
        std::fprintf(out, "write C %s\n", write_probe("C:\\PROBE.TMP"));
    }
    std::fclose(out);
    const char* status = std::getenv("SHELL_RECORD_EXIT");
    return status ? std::atoi(status) : 0;
}
