// What the interpreter needs from the world around it: standard output,
// finding and starting programs, and reading batch files. The real one goes
// through the console and DOS layer; tests put a scripted one in its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_search.h"

namespace shell {

// Reads a batch file line by line, from its start again after rewind().
class LineReader {
public:
    virtual ~LineReader() = default;
    // The next line without its line end, or nullopt at the end of the file.
    virtual std::optional<std::string> next_line() = 0;
    virtual void rewind() = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // Standard output; lines end with "\n".
    virtual void write(std::string_view text) = 0;
    // The program a command name stands for, searched along the DOS PATH.
    virtual std::optional<FoundProgram> find_program(std::string_view name,
                                                     std::string_view dos_path) = 0;
    // Starts a program that find_program() found with its arguments; its
    // exit status, or -1 when it could not be started.
    virtual int run_program(const FoundProgram& program, const std::vector<std::string>& args) = 0;
    // Opens a batch file; nullptr when it cannot be read.
    virtual std::unique_ptr<LineReader> open_batch(const FoundProgram& batch) = 0;
    // True once for a break (Ctrl-C, SIGINT) made since it was last asked,
    // also one at which the program run last ended; the break is taken.
    virtual bool take_break() = 0;

    // The keyboard, for the commands that ask (PAUSE, DEL *.*, DIR /P, COPY
    // CON). A break ends the wait: nullopt, with the break left pending so
    // that the command and its batch file stop, as after any break; when no
    // key can ever come that is a break too.
    // One key (its extended code).
    virtual std::optional<int> read_key() = 0;
    // One line typed with the prompt's line editor, echoed; Enter ends it
    // (not part of the text) and moves on to the next line; at most `max`
    // characters, Ctrl-Z among them (typed as ^Z).
    virtual std::optional<std::string> read_line(size_t max) = 0;

    // Clears the screen; the cursor goes to its top left.
    virtual void clear_screen() = 0;
};

}  // namespace shell
