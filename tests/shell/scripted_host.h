// An interpreter host without files or processes: batch files are lists of
// lines, programs are names that exist, and starting one only records it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/host.h"

namespace shell_test {

class ScriptedHost : public shell::Host {
public:
    struct Run {
        std::string host;
        std::vector<std::string> args;
        bool operator==(const Run&) const = default;
    };

    // DOS paths as the search tries them ("DUESOON.BAT", "C:\MOXIL\X.EXE"),
    // any case.
    void add_batch(const std::string& dos, std::vector<std::string> lines);
    void add_program(const std::string& dos, int status = 0);

    std::string out;         // everything written to standard output
    std::vector<Run> runs;   // programs started, in order; host = upper-cased DOS path

    std::function<void(std::string_view)> on_write;  // called for each write, after it

    void write(std::string_view text) override {
        out += text;
        if (on_write) on_write(text);
    }
    std::optional<shell::FoundProgram> find_program(std::string_view name,
                                                    std::string_view dos_path) override;
    int run_program(const shell::FoundProgram& program, const std::vector<std::string>& args) override;
    std::unique_ptr<shell::LineReader> open_batch(const shell::FoundProgram& batch) override;
    // A break comes at the `break_at`-th question (1: the first); 0: never;
    // and after the keyboard gave no answer (a break there).
    bool take_break() override {
        if (keyboard_broke) {
            keyboard_broke = false;
            return true;
        }
        return break_at > 0 && ++break_questions == break_at;
    }
    int break_at = 0;
    int break_questions = 0;

    // The keyboard: keys and lines in the order asked; nullopt, or nothing
    // left, is a break.
    std::deque<std::optional<int>> keys;
    std::deque<std::optional<std::string>> typed_lines;
    bool keyboard_broke = false;
    std::optional<int> read_key() override { return next(keys); }
    std::optional<std::string> read_line(size_t max) override {
        std::optional<std::string> line = next(typed_lines);
        if (line) {
            *line = line->substr(0, max);
            out += *line + "\n";  // echoed, and Enter
        }
        return line;
    }
    int screens_cleared = 0;
    void clear_screen() override {
        ++screens_cleared;
        out.clear();
    }

private:
    template <class T>
    std::optional<T> next(std::deque<std::optional<T>>& queue) {
        std::optional<T> v;
        if (!queue.empty()) {
            v = queue.front();
            queue.pop_front();
        }
        if (!v) keyboard_broke = true;
        return v;
    }

    std::map<std::string, std::vector<std::string>> batches_;
    std::map<std::string, int> programs_;
};

// Sets this test process's machine to drive C: at `cwd`, with `path`.
void use_machine(const std::string& cwd, const std::string& path = "");

}  // namespace shell_test
