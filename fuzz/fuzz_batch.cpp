// doscmd's batch file reader and command-line parser, without starting
// programs: the fuzzer's bytes become C:\FUZZ.BAT on a read-only drive C:
// beside a few programs and batch files, with a scratch drive D: that COPY
// may write to. The first line is also run as a command typed at the
// prompt; then FUZZ runs as a batch file with three parameters. Every line
// read, also while GOTO looks for a label, counts against a budget per
// input, so a batch that loops or starts itself ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "fuzz/fuzz_tree.h"
#include "shell/command_word.h"
#include "shell/dos_host.h"
#include "shell/interpreter.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

int g_lines_left = 0;
std::string c_dir, d_dir;

class BudgetReader : public shell::LineReader {
public:
    explicit BudgetReader(std::unique_ptr<shell::LineReader> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> next_line() override {
        if (g_lines_left <= 0) return std::nullopt;
        --g_lines_left;
        return inner_->next_line();
    }
    void rewind() override { inner_->rewind(); }

private:
    std::unique_ptr<shell::LineReader> inner_;
};

// Programs are found on the mounted drives but never started.
class FuzzHost : public shell::DosHost {
public:
    void write(std::string_view) override {}
    int run_program(const shell::FoundProgram&, const std::vector<std::string>& args) override {
        for (const std::string& a : args) require(!a.empty());
        return static_cast<int>(args.size() % 3);
    }
    std::unique_ptr<shell::LineReader> open_batch(const shell::FoundProgram& batch) override {
        std::unique_ptr<shell::LineReader> inner = shell::DosHost::open_batch(batch);
        if (!inner) return nullptr;
        return std::make_unique<BudgetReader>(std::move(inner));
    }
    // No keyboard: every question meets a break, as a run without keys does.
    std::optional<int> read_key() override { return broken(); }
    std::optional<std::string> read_line(size_t) override { return broken(); }
    bool take_break() override { return std::exchange(broke_, false) || shell::DosHost::take_break(); }
    void clear_screen() override {}

private:
    std::nullopt_t broken() {
        broke_ = true;
        return std::nullopt;
    }
    bool broke_ = false;
};

void reset() {
    fuzz::reset_machine();
    fuzz::mount('C', c_dir, true);
    fuzz::mount('D', d_dir, false);
    dos::machine().dos_path = "C:\\BIN;D:\\";
    dos::select_drive(2);
    dos::change_dir("\\");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_console();
    c_dir = fuzz::make_dir("c");
    d_dir = fuzz::make_dir("d");
    fuzz::make_dir("c/BIN");
    fuzz::make_dir("c/MOXIL");
    fuzz::write_file("c/BIN/PROG.EXE", "program");
    fuzz::write_file("c/BIN/DUESOON.BAT", "@echo off\r\nduewatch %1\r\n");
    fuzz::write_file("c/MOXIL/DUEWATCH.EXE", "checker");
    fuzz::write_file("c/MOXIL/DUEWATCH.VNT", "WATCHDUE data file\r\n");
    fuzz::write_file("c/OTHER.BAT", "echo other %0 %1\r\n:end\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::write_file("c/FUZZ.BAT", text);
    fuzz::empty_dir("d");
    FuzzHost host;

    const std::string first_line = text.substr(0, text.find('\n'));
    shell::CommandWord w = shell::parse_command_word(first_line);
    if (w.kind == shell::CommandWord::Kind::kDriveChange)
        require(w.drive_letter >= 'A' && w.drive_letter <= 'Z');

    reset();
    g_lines_left = 100;
    shell::Interpreter typed(host);
    typed.run(first_line);

    reset();
    g_lines_left = 300;
    shell::Interpreter batch(host);
    batch.run("FUZZ one two three");
    require(g_lines_left >= 0);
    return 0;
}
