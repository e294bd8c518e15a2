/*
 * Connects the interpreter to the console and DOS layers, mostly by passing calls straight
 * through. Program lookup hands probe_program to the shared search as its test for each candidate
 * path. The FoundProgram that results carries both the resolved place, which run_program starts,
 * and the DOS path, which open_batch reads.
 */
#include "shell/dos_host.h"

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/place.h"
#include "shell/batch_reader.h"
#include "shell/line_editor.h"

namespace shell {

std::optional<FoundProgram> probe_program(const std::string& dos_path) {
    std::optional<dos::Place> p = dos::locate(dos_path);
    if (!p || p->kind != dos::Kind::kFile) return std::nullopt;
    // Copied before *p is moved into the result, because is_batch_name still needs the text after
    // that move.
    std::string dos = p->dos;
    return FoundProgram{dos, std::move(*p), is_batch_name(dos)};
}

void DosHost::write(std::string_view text) {
    con::stdout_write(text.data(), static_cast<int>(text.size()));
}

std::optional<FoundProgram> DosHost::find_program(std::string_view name,
                                                  std::string_view dos_path) {
    // The shell:: prefix is needed: inside the class, the plain name would find this method
    // instead of the free function.
    return shell::find_program(name, dos_path, probe_program);
}

int DosHost::run_program(const FoundProgram& program, const std::vector<std::string>& args) {
    return dos::run_program(program.place, args);
}

bool DosHost::take_break() { return con::take_break(); }

std::optional<int> DosHost::read_key() {
    const int code = con::read_key_unless_break();
    // Only negative codes become nullopt; a code of 0 still counts as a key.
    if (code < 0) return std::nullopt;
    return code;
}

std::optional<std::string> DosHost::read_line(size_t max) {
    // The line may end with Ctrl-Z, the end of a text typed in.
    LineEdit edit(max, nullptr, true);
    // Any ending but Enter drops the typed text and writes no line end.
    if (type_line(edit) != LineEnd::kEnter) return std::nullopt;
    write("\n");
    return edit.text();
}

void DosHost::clear_screen() { con::clear_window(); }

std::unique_ptr<LineReader> DosHost::open_batch(const FoundProgram& batch) {
    auto reader = std::make_unique<StreamLineReader>(batch.dos);
    // Callers get a null pointer, never a reader whose file failed to open.
    if (!reader->is_open()) return nullptr;
    return reader;
}

}  // namespace shell
