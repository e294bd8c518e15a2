#include "shell/interpreter.h"

#include "console/dos/dos.h"
#include "console/dos/drive_letter.h"
#include "console/dos/machine.h"
#include "shell/batch_text.h"
#include "shell/command_word.h"
#include "shell/copy_command.h"
#include "shell/messages.h"
#include "shell/path_setting.h"
#include "shell/text.h"

namespace shell {

std::string Interpreter::prompt() {
    int d = dos::current_drive();
    std::string p(1, static_cast<char>('A' + d));
    p += ':';
    if (d >= 0 && d < dos::kDrives) p += dos::machine().drives[d].cwd;
    p += '>';
    return p;
}

int Interpreter::run(std::string_view line) {
    broke_ = false;
    execute(line);
    run_batches();
    stop_at_break();
    return status_;
}

// A break ends the batch file (a batch job, as DOS said) and what runs.
bool Interpreter::stop_at_break() {
    if (broke_ || !host_.take_break()) return broke_;
    broke_ = true;
    batch_.reset();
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
    if (!line.empty() && line[0] == '@') line.remove_prefix(1);
    if (label_of_line(line)) return;  // a label is no command
    CommandWord w = parse_command_word(line);
    switch (w.kind) {
    case CommandWord::Kind::kEmpty: return;
    case CommandWord::Kind::kDriveChange: do_drive(w.drive_letter); return;
    case CommandWord::Kind::kProgram: run_program(w.name, w.tail); return;
    case CommandWord::Kind::kInternal: break;
    }
    switch (w.internal) {
    case Internal::kCopy: status_ = copy_command(w.tail, host_); break;
    case Internal::kCd: do_cd(w.tail); break;
    case Internal::kEcho: do_echo(w.tail); break;
    case Internal::kRem: break;
    case Internal::kIf: do_if(w.tail); break;
    case Internal::kGoto: do_goto(w.tail); break;
    case Internal::kPath: do_path(w.tail); break;
    case Internal::kExit:
        exit_ = true;
        batch_.reset();
        break;
    case Internal::kNone: break;
    }
}

void Interpreter::run_program(const std::string& name, std::string_view tail) {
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
        // A batch started from a batch replaces it.
        Batch b{std::move(reader), {name}};
        for (auto& a : args) b.params.push_back(std::move(a));
        batch_ = std::move(b);
        return;
    }
    int rc = host_.run_program(*found, args);
    if (rc < 0) {
        fail(msg::kExeError);
        return;
    }
    status_ = rc;
}

void Interpreter::run_batches() {
    if (in_batch_loop_) return;
    in_batch_loop_ = true;
    while (batch_ && !exit_ && !stop_at_break()) {
        std::optional<std::string> line = batch_->reader->next_line();
        if (!line) {
            batch_.reset();
            break;
        }
        run_batch_line(*line);
    }
    in_batch_loop_ = false;
}

void Interpreter::run_batch_line(const std::string& raw) {
    if (label_of_line(raw)) return;
    std::string line = substitute_params(raw, batch_->params);
    std::string_view text = trim_leading_blanks(line);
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
    std::string pattern(name);
    return dos::find_first(pattern.c_str(), 0, &fd) == 0;
}

}  // namespace

void Interpreter::do_if(std::string_view tail) {
    std::string_view rest = trim_leading_blanks(tail);
    bool negate = false;
    {
        std::string_view probe = rest;
        if (iequals(take_word(&probe), "NOT")) {
            negate = true;
            rest = trim_leading_blanks(probe);
        }
    }
    bool condition = false;
    std::string_view probe = rest;
    std::string_view word = take_word(&probe);
    if (iequals(word, "ERRORLEVEL") || iequals(word, "EXIST")) {
        bool exist = iequals(word, "EXIST");
        std::string_view operand = take_word(&probe);
        // An error level is a number from 0 to 255.
        if (operand.empty() || (!exist && (!all_digits(operand) || operand.size() > 3))) {
            fail(msg::kSyntaxError);
            return;
        }
        condition = exist ? file_exists(operand) : status_ >= std::stoi(std::string(operand));
        rest = probe;
    } else {
        // string1==string2, blanks allowed around the ==.
        size_t end = 0;
        while (end < rest.size() && !is_blank(rest[end]) && rest[end] != '=') ++end;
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
        condition = first == second;
    }
    if (trim_blanks(rest).empty()) {
        fail(msg::kSyntaxError);
        return;
    }
    if (condition != negate) execute(rest);
}

void Interpreter::do_goto(std::string_view tail) {
    if (!batch_) return;  // at the prompt GOTO does nothing
    std::string target = goto_target(tail);
    LineReader& reader = *batch_->reader;
    reader.rewind();
    if (!target.empty()) {
        while (auto line = reader.next_line()) {
            auto label = label_of_line(*line);
            if (label && iequals(*label, target)) return;
        }
    }
    batch_.reset();
    fail(msg::kLabelNotFound);
}

void Interpreter::do_path(std::string_view tail) {
    std::optional<std::string> value = path_setting(tail);
    std::string& path = dos::machine().dos_path;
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
        const int d = arg.empty() ? current : dos::drive_of_letter(arg[0]).value_or(-1);
        if (d < 0 || d >= dos::kDrives || !dos::machine().drives[d].mounted) {
            fail(msg::kInvalidDrive);
            return;
        }
        host_.write(std::string(1, static_cast<char>('A' + d)) + ":" +
                    dos::machine().drives[d].cwd + "\n");
        return;
    }
    if (dos::change_dir(arg.c_str()) != 0) fail(msg::kInvalidDirectory);
}

void Interpreter::do_drive(char letter) {
    int d = letter - 'A';
    dos::select_drive(d);
    if (dos::current_drive() != d) fail(msg::kInvalidDrive);
}

}  // namespace shell
