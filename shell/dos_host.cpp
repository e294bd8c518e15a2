#include "shell/dos_host.h"

#include <sys/stat.h>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "shell/batch_reader.h"

namespace shell {

std::optional<FoundProgram> probe_program(const std::string& dos_path) {
    auto r = dos::resolve(dos_path);
    if (!r || !r->exists) return std::nullopt;
    struct stat st {};
    if (::stat(r->host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FoundProgram{r->dos, r->host, is_batch_name(r->dos)};
}

void DosHost::write(std::string_view text) {
    con::stdout_write(text.data(), static_cast<int>(text.size()));
}

std::optional<FoundProgram> DosHost::find_program(std::string_view name,
                                                  std::string_view dos_path) {
    return shell::find_program(name, dos_path, probe_program);
}

int DosHost::run_program(const std::string& host_path, const std::vector<std::string>& args) {
    return dos::run_program(host_path, args);
}

bool DosHost::take_break() { return con::take_break(); }

std::unique_ptr<LineReader> DosHost::open_batch(const FoundProgram& batch) {
    auto reader = std::make_unique<StreamLineReader>(batch.dos);
    if (!reader->is_open()) return nullptr;
    return reader;
}

}  // namespace shell
