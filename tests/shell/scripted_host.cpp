/*
 * Answers the interpreter's host calls from two tables in memory: batch files with their lines and
 * programs with their exit status, both keyed by upper-cased DOS path. Tests fill the tables
 * first; find_program then runs the shell's own search over them and returns the matching key, by
 * which run_program and open_batch look the entry up again. use_machine stands apart and sets the
 * process-wide DOS machine.
 */
#include "scripted_host.h"

#include "console/dos/machine.h"
#include "shell/text.h"

namespace shell_test {
namespace {

class VectorReader : public shell::LineReader {
public:
    explicit VectorReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> next_line() override {
        if (next_ >= lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    // Also makes the lines available again after next_line has reported the end.
    void rewind() override { next_ = 0; }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

}  // namespace

void ScriptedHost::add_batch(const std::string& dos, std::vector<std::string> lines) {
    batches_[shell::upper(dos)] = std::move(lines);
}

void ScriptedHost::add_program(const std::string& dos, int status) {
    programs_[shell::upper(dos)] = status;
}

std::optional<shell::FoundProgram> ScriptedHost::find_program(std::string_view name,
                                                              std::string_view dos_path) {
    return shell::find_program(name, dos_path,
                               [this](const std::string& dos) -> std::optional<shell::FoundProgram> {
                                   std::string key = shell::upper(dos);
                                   // Batch files are asked first, so a path added to both tables
                                   // is found as a batch file.
                                   if (batches_.count(key)) return shell::FoundProgram{key, {}, true};
                                   if (programs_.count(key)) return shell::FoundProgram{key, {}, false};
                                   return std::nullopt;
                               });
}

int ScriptedHost::run_program(const shell::FoundProgram& program, const std::vector<std::string>& args) {
    // Recorded before the lookup, so a start that returns -1 is in the list too.
    runs.push_back({program.dos, args});
    auto it = programs_.find(program.dos);
    return it == programs_.end() ? -1 : it->second;
}

std::unique_ptr<shell::LineReader> ScriptedHost::open_batch(const shell::FoundProgram& batch) {
    auto it = batches_.find(batch.dos);
    if (it == batches_.end()) return nullptr;
    // The reader gets a copy of the lines and its own position, so a batch file opened twice is
    // read independently.
    return std::make_unique<VectorReader>(it->second);
}

void use_machine(const std::string& cwd, const std::string& path) {
    dos::Machine m;
    m.drives[2].mounted = true;
    m.drives[2].root = "/nonexistent-doscmd-test";
    m.drives[2].cwd = cwd;
    m.current = 2;
    m.dos_path = path;
    // Replaces the whole machine, so nothing set by an earlier test remains.
    dos::machine() = m;
}

}  // namespace shell_test
