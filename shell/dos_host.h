// The interpreter's host on the emulated machine: standard output through the
// console layer, programs found through the DOS path resolver and started by
// the layer, batch files read as DOS text streams.
#pragma once

#include "shell/host.h"

namespace shell {

class DosHost : public Host {
public:
    void write(std::string_view text) override;
    std::optional<FoundProgram> find_program(std::string_view name,
                                             std::string_view dos_path) override;
    int run_program(const FoundProgram& program, const std::vector<std::string>& args) override;
    std::unique_ptr<LineReader> open_batch(const FoundProgram& batch) override;
    bool take_break() override;
    std::optional<int> read_key() override;
    std::optional<std::string> read_line(size_t max) override;
    void clear_screen() override;
};

// A runnable file at a DOS path: a plain file that exists there.
std::optional<FoundProgram> probe_program(const std::string& dos_path);

}  // namespace shell
