/*
 * Runs one command line at a time and the batch files it sets going. run() hands the line to
 * execute(), which calls a command or puts a batch file on the stack batches_; run_batches() then
 * feeds lines of the topmost file back into execute() until the stack is empty, EXIT was given or
 * a break came. The members share status_, the error level that IF tests, and echo_, which each
 * batch saves when it starts and gives back when it ends.
 */
#include "shell/interpreter.h"

#include "console/dos/dos.h"
#include "console/dos/drive_letter.h"
#include "console/dos/machine.h"
#include "console/program_info.h"
#include "shell/batch_text.h"
#include "shell/command_word.h"
#include "shell/copy_command.h"
#include "shell/dir_command.h"
#include "shell/drive_note.h"
#include "shell/drives.h"
#include "shell/environment.h"
#include "shell/file_commands.h"
#include "shell/internal_commands.h"
#include "shell/messages.h"
#include "shell/path_setting.h"
#include "shell/pause.h"
#include "shell/text.h"

namespace shell {

std::string Interpreter::prompt() { return current_directory_text(dos::current_drive()) + ">"; }

int Interpreter::run(std::string_view line) {
    // A break belongs to one typed line, so the mark of an earlier one is cleared first. status_
    // is not reset, which lets IF ERRORLEVEL ask about the line before.
    broke_ = false;
    execute(line);
    run_batches();
    // Catches a break that came during a command when no batch line followed to notice it.
    stop_at_break();
    return status_;
}

// A break ends the batch file (a batch job, as DOS said) and what runs.
bool Interpreter::stop_at_break() {
    // take_break() uses the break up, so broke_ has to remember it. A second call during the same
    // run() then returns true without writing the message again.
    if (broke_ || !host_.take_break()) return broke_;
    broke_ = true;
    end_all_batches();
    host_.write(msg::kBreak);
    status_ = kBreakStatus;
    return true;
}

void Interpreter::fail(const char* message) {
    host_.write(message);
    status_ = 1;
}

void Interpreter::execute(std::string_view line) {
    line = trim_leading_blanks(line);
    // Taken off here as well as seen by run_batch_line(), so that a line with "@" also works at
    // the prompt and after IF.
    if (!line.empty() && line[0] == '@') line.remove_prefix(1);
    if (label_of_line(line)) return;  // a label is no command
    CommandWord w = parse_command_word(line);
    switch (w.kind) {
    case CommandWord::Kind::kEmpty: return;
    case CommandWord::Kind::kDriveChange: do_drive(w.drive_letter); return;
    case CommandWord::Kind::kProgram: run_program(w.name, w.tail); return;
    case CommandWord::Kind::kInternal: break;
    }
    // Commands that return a status replace status_, even with 0. The do_ members that succeed
    // leave it alone, so an error level outlives a CD or SET in between.
    switch (w.internal) {
    case Internal::kCopy: status_ = copy_command(w.tail, host_); break;
    case Internal::kCd: do_cd(w.tail); break;
    case Internal::kEcho: do_echo(w.tail); break;
    case Internal::kRem: break;
    case Internal::kIf: do_if(w.tail); break;
    case Internal::kGoto: do_goto(w.tail); break;
    case Internal::kPath: do_path(w.tail); break;
    case Internal::kCall: do_call(w.tail); break;
    case Internal::kCls: host_.clear_screen(); break;
    case Internal::kDel: status_ = del_command(w.tail, host_); break;
    case Internal::kDir: status_ = dir_command(w.tail, host_); break;
    case Internal::kHelp: do_help(w.tail); break;
    case Internal::kMd: status_ = md_command(w.tail, host_); break;
    case Internal::kPause: do_pause(); break;
    case Internal::kRd: status_ = rd_command(w.tail, host_); break;
    case Internal::kRen: status_ = ren_command(w.tail, host_); break;
    case Internal::kSet: do_set(w.tail); break;
    case Internal::kType: status_ = type_command(w.tail, host_); break;
    case Internal::kVer: host_.write(std::string("\ndoscmd Version ") + con::version() + "\n"); break;
    case Internal::kExit:
        // Emptying the stack also brings ECHO back; exit_ ends the batch loop.
        exit_ = true;
        end_all_batches();
        break;
    case Internal::kNone: break;
    }
}

void Interpreter::run_program(const std::string& name, std::string_view tail, bool call) {
    auto found = host_.find_program(name, dos::machine().dos_path);
    if (!found) {
        fail(msg::kBadCommand);
        return;
    }
    std::vector<std::string> args = split_blanks(tail);
    if (found->batch) {
        auto reader = host_.open_batch(*found);
        if (!reader) {
            fail(msg::kBatchMissing);
            return;
        }
        // The name as typed takes index 0 of the parameters, and the arguments follow from 1. The
        // present echo_ is stored to be restored when the batch ends.
        Batch b{std::move(reader), {name}, echo_};
        for (auto& a : args) b.params.push_back(std::move(a));
        if (call || batches_.empty()) {
            // Only a batch that is added to the stack counts towards the depth; one that replaces
            // another does not make it deeper.
            if (batches_.size() >= kMaxCallDepth) {
                fail(msg::kInsufficientMemory);
                return;
            }
            // Nothing is run here: run_batches() picks up the new top. The calling batch keeps its
            // reader, and with it its position, and goes on once the called one has ended.
            batches_.push_back(std::move(b));
        } else {
            // A batch started from a batch without CALL replaces it, and ECHO
            // comes back to what it was before the first of them.
            b.echo_before = batches_.back().echo_before;
            batches_.back() = std::move(b);
        }
        return;
    }
    int rc = host_.run_program(*found, args);
    if (rc < 0) {
        fail(msg::kExeError);
        return;
    }
    status_ = rc;
    // A program that failed may have been given a drive that is not there, so its arguments are
    // looked at for a hint.
    if (rc != 0) {
        if (const std::optional<std::string> note = missing_drive_note(args)) host_.write(*note);
    }
}

void Interpreter::run_batches() {
    // A nested call leaves the lines to the loop that is already running.
    if (in_batch_loop_) return;
    in_batch_loop_ = true;
    while (!batches_.empty() && !exit_ && !stop_at_break()) {
        // The top is looked up anew for each line, because the line before may have added,
        // replaced or ended a batch.
        std::optional<std::string> line = batches_.back().reader->next_line();
        if (!line) {
            end_batch();
            continue;
        }
        run_batch_line(*line);
    }
    in_batch_loop_ = false;
}

void Interpreter::end_batch() {
    // Needs a batch on the stack.
    echo_ = batches_.back().echo_before;
    batches_.pop_back();
}

void Interpreter::end_all_batches() {
    // The first batch holds the state from before them all. If ECHO is on, A turns it off and
    // calls B, then B holds off and A holds on, so the front gives on. The stack is empty when
    // EXIT or a break comes at the prompt.
    if (!batches_.empty()) echo_ = batches_.front().echo_before;
    batches_.clear();
}

void Interpreter::run_batch_line(const std::string& raw) {
    // Tested before the parameters are put in, so a label is skipped as written and not echoed.
    if (label_of_line(raw)) return;
    // This is a string of its own, so the command can replace or end the current batch while text
    // still points into it.
    std::string line = substitute_params(raw, batches_.back().params, environment_value);
    std::string_view text = trim_leading_blanks(line);
    // Parameters may leave nothing, as in a line of just "%1" with no argument. This also makes
    // text[0] below valid.
    if (trim_blanks(text).empty()) return;
    if (text[0] != '@' && echo_) {
        // DOS shows an empty line, then the prompt and the line.
        host_.write("\n" + prompt() + std::string(text) + "\n");
    }
    execute(text);
}

void Interpreter::do_echo(std::string_view tail) {
    if (tail.empty() || (is_blank(tail[0]) && trim_blanks(tail).empty())) {
        host_.write(echo_ ? msg::kEchoOn : msg::kEchoOff);
        return;
    }
    bool blank_separated = is_blank(tail[0]);
    // Drops exactly one separator, so further blanks are kept: a tail of two blanks and "A" writes
    // " A", and a tail of "." writes an empty line. ON and OFF are switches only after a blank.
    std::string_view text = tail.substr(1);
    if (blank_separated) {
        std::string_view word = trim_blanks(text);
        if (iequals(word, "ON")) { echo_ = true; return; }
        if (iequals(word, "OFF")) { echo_ = false; return; }
    }
    host_.write(std::string(text) + "\n");
}

namespace {

// Cuts the first word (up to a blank) off `s`.
std::string_view take_word(std::string_view* s) {
    *s = trim_leading_blanks(*s);
    // The word is empty when nothing but blanks is left. The remainder starts at the blank after
    // the word.
    size_t end = 0;
    while (end < s->size() && !is_blank((*s)[end])) ++end;
    std::string_view word = s->substr(0, end);
    s->remove_prefix(end);
    return word;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool file_exists(std::string_view name) {
    dos::FindData fd;
    // The search needs a terminated string, which a view does not promise.
    std::string pattern(name);
    return dos::find_first(pattern.c_str(), 0, &fd) == 0;
}

}  // namespace

void Interpreter::do_if(std::string_view tail) {
    std::string_view rest = trim_leading_blanks(tail);
    bool negate = false;
    {
        // Looks ahead on a copy, so that rest moves on only if the word really is NOT.
        std::string_view probe = rest;
        if (iequals(take_word(&probe), "NOT")) {
            negate = true;
            rest = trim_leading_blanks(probe);
        }
    }
    bool condition = false;
    std::string_view probe = rest;
    std::string_view word = take_word(&probe);
    // The whole word up to a blank must match, so "EXIST==A" is still a comparison of strings.
    if (iequals(word, "ERRORLEVEL") || iequals(word, "EXIST")) {
        bool exist = iequals(word, "EXIST");
        std::string_view operand = take_word(&probe);
        // An error level is a number from 0 to 255.
        if (operand.empty() || (!exist && (!all_digits(operand) || operand.size() > 3))) {
            fail(msg::kSyntaxError);
            return;
        }
        // Holds for the given level and those above: with status 3, ERRORLEVEL 2 is true and
        // ERRORLEVEL 4 false. The check for at most three digits keeps stoi() from throwing.
        condition = exist ? file_exists(operand) : status_ >= std::stoi(std::string(operand));
        rest = probe;
    } else {
        // string1==string2, blanks allowed around the ==.
        size_t end = 0;
        while (end < rest.size() && !is_blank(rest[end]) && rest[end] != '=') ++end;
        // In "A == B DIR" this takes "A", the rest becomes "== B DIR", then second is "B" and "
        // DIR" is left as the command. An empty side is an error, but quotes are ordinary
        // characters, so ""=="" compares well.
        std::string_view first = rest.substr(0, end);
        rest = trim_leading_blanks(rest.substr(end));
        if (first.empty() || rest.substr(0, 2) != "==") {
            fail(msg::kSyntaxError);
            return;
        }
        rest = trim_leading_blanks(rest.substr(2));
        end = 0;
        while (end < rest.size() && !is_blank(rest[end])) ++end;
        std::string_view second = rest.substr(0, end);
        if (second.empty()) {
            fail(msg::kSyntaxError);
            return;
        }
        rest = rest.substr(end);
        // Unlike the keywords, the strings are compared with regard to case.
        condition = first == second;
    }
    // A missing command is an error even when the condition does not hold.
    if (trim_blanks(rest).empty()) {
        fail(msg::kSyntaxError);
        return;
    }
    // Going back through execute() lets the command be another IF.
    if (condition != negate) execute(rest);
}

void Interpreter::do_goto(std::string_view tail) {
    if (batches_.empty()) return;  // at the prompt GOTO does nothing
    std::string target = goto_target(tail);
    LineReader& reader = *batches_.back().reader;
    // The search covers the file from its start, so a label may lie before or after the GOTO, and
    // the first match wins. The reader is left just behind the label, where the batch loop reads
    // on.
    reader.rewind();
    if (!target.empty()) {
        while (auto line = reader.next_line()) {
            auto label = label_of_line(*line);
            if (label && iequals(*label, target)) return;
        }
    }
    // Only the current batch ends; one that called it goes on with status 1. The reader is
    // destroyed here and must not be used afterwards.
    end_batch();
    fail(msg::kLabelNotFound);
}

void Interpreter::do_path(std::string_view tail) {
    std::optional<std::string> value = path_setting(tail);
    std::string& path = dos::machine().dos_path;
    // An empty value is still a setting and clears the path; only nullopt asks to show it.
    // run_program() searches along this same string.
    if (value) {
        path = *value;
    } else if (path.empty()) {
        host_.write(msg::kNoPath);
    } else {
        host_.write("PATH=" + path + "\n");
    }
}

void Interpreter::do_cd(std::string_view tail) {
    std::string arg(trim_blanks(tail));
    int current = dos::current_drive();
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
        // A character that is no drive letter becomes -1, which drive_mounted() has to turn down.
        const int d = arg.empty() ? current : dos::drive_of_letter(arg[0]).value_or(-1);
        if (!drive_mounted(d)) {
            fail(msg::kInvalidDrive);
            return;
        }
        host_.write(current_directory_text(d) + "\n");
        return;
    }
    if (dos::change_dir(arg.c_str()) != 0) fail(msg::kInvalidDirectory);
}

void Interpreter::do_drive(char letter) {
    // Counts from 0 and expects an upper-case letter: 'C' gives 2. Whether the change worked is
    // found by asking for the current drive afterwards.
    int d = letter - 'A';
    dos::select_drive(d);
    if (dos::current_drive() != d) fail(msg::kInvalidDrive);
}

void Interpreter::do_call(std::string_view tail) {
    CommandWord w = parse_command_word(tail);
    if (w.kind == CommandWord::Kind::kProgram) {
        // The true keeps the calling batch on the stack instead of replacing it.
        run_program(w.name, w.tail, true);
    } else {
        execute(tail);  // an internal command or a drive change runs as it stands
    }
}

void Interpreter::do_set(std::string_view tail) {
    const std::string_view text = trim_leading_blanks(tail);
    if (trim_blanks(text).empty()) {
        for (const std::string& line : environment_lines()) host_.write(line + "\n");
        return;
    }
    // The first "=" divides, so "A=B=C" sets A to "B=C". Trailing blanks stay part of the value.
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        fail(msg::kSyntaxError);
        return;
    }
    switch (set_environment(text.substr(0, eq), text.substr(eq + 1))) {
    case SetResult::kDone: break;
    case SetResult::kSyntaxError: fail(msg::kSyntaxError); break;
    case SetResult::kNoSpace: fail(msg::kOutOfEnvironment); break;
    }
}

void Interpreter::do_pause() {
    // The 1 is replaced by kBreakStatus once stop_at_break() takes the break.
    if (!pause_for_key(host_)) status_ = 1;  // the break stays pending and stops the batch file
}

void Interpreter::do_help(std::string_view tail) {
    if (trim_blanks(tail).empty()) {
        host_.write(internal_command_list());
        return;
    }
    // The whole tail is looked up as one word, so "COPY DIR" finds no help.
    if (const std::optional<std::string> line = internal_command_line(tail)) {
        host_.write(*line);
        return;
    }
    fail(msg::kNoHelp);
}

}  // namespace shell
