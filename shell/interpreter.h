// The command interpreter: internal commands, programs and batch files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/host.h"

namespace shell {

class Interpreter {
public:
    explicit Interpreter(Host& host) : host_(host) {}

    // The status after a break stopped the work.
    static constexpr int kBreakStatus = 130;

    // Runs one command line; a batch file that it starts runs to its end, or
    // until a break, which it notices before every line of it and after the
    // command (COPY stops at a break and leaves it to this). Returns the
    // status of what ran last, or kBreakStatus after a break.
    int run(std::string_view line);

    bool echo_on() const { return echo_; }
    int status() const { return status_; }
    bool exit_requested() const { return exit_; }
    // The last run ended at a break.
    bool stopped_at_break() const { return broke_; }

    // The prompt text: current drive and directory, then ">".
    static std::string prompt();

    // How deep CALL nests batch files.
    static constexpr size_t kMaxCallDepth = 32;

private:
    struct Batch {
        std::unique_ptr<LineReader> reader;
        std::vector<std::string> params;  // %0 to %9
        bool echo_before = true;          // ECHO as it stood when the batch file began
    };

    void execute(std::string_view line);
    void run_batch_line(const std::string& raw);
    void run_batches();
    void run_program(const std::string& name, std::string_view tail, bool call = false);
    bool stop_at_break();
    // The batch file that runs ends: ECHO is as it was before it began.
    void end_batch();
    void end_all_batches();

    void do_echo(std::string_view tail);
    void do_if(std::string_view tail);
    void do_goto(std::string_view tail);
    void do_path(std::string_view tail);
    void do_cd(std::string_view tail);
    void do_drive(char letter);
    void do_call(std::string_view tail);
    void do_set(std::string_view tail);
    void do_pause();
    void do_help(std::string_view tail);
    void fail(const char* message);

    Host& host_;
    bool echo_ = true;
    int status_ = 0;
    bool exit_ = false;
    bool broke_ = false;
    bool in_batch_loop_ = false;
    std::vector<Batch> batches_;  // a CALL adds one; the last one runs
};

}  // namespace shell
