/*
 * Runs duewatch through the harness and turns the captured screens into text that tests can
 * compare or print.
 */
#include "checker_run.h"

namespace checker_test {

harness::Result run_checker(const ScratchDir& dir, std::vector<std::string> args,
                            std::vector<std::string> keys, const std::string& date,
                            const std::string& stdout_file) {
    harness::Options o;
    o.args = std::move(args);
    o.keys = std::move(keys);
    o.cwd = dir.root().string();
    o.date = date;
    // Without a file name duewatch is started directly; otherwise con_probe becomes the program
    // and duewatch its argument.
    if (stdout_file.empty()) return harness::run(harness::program_path("duewatch"), o);
    o.stdout_file = (dir.root() / stdout_file).string();
    // The arguments become "run", the path of duewatch, then the caller's own in their order.
    o.args.insert(o.args.begin(), {"run", harness::program_path("duewatch")});
    return harness::run(harness::program_path("con_probe"), o);
}

std::string block(const harness::Screen& s, int first, int last) {
    std::string out = s.rows(first, last);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string cols(const harness::Screen& s, int row, int first, int last) {
    const std::string& t = s.text[static_cast<std::size_t>(row - 1)];
    const auto from = static_cast<std::size_t>(first - 1);
    // substr throws when it starts past the end, so a row too short for the first column gives an
    // empty string.
    return from < t.size() ? t.substr(from, static_cast<std::size_t>(last - first + 1)) : "";
}

std::string show(const harness::Result& r) {
    std::string out;
    for (std::size_t i = 0; i < r.waits.size(); ++i)
        out += "--- wait " + std::to_string(i + 1) + "\n" + r.waits[i].dump() + "\n";
    return out + "--- final\n" + r.final.dump() + "\n--- stderr\n" + r.err;
}

}  // namespace checker_test
