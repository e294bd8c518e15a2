#include "checker_run.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace checker_test {

namespace fs = std::filesystem;

std::string vnt(const std::vector<Event>& events) {
    std::string s = "WATCHDUE data file\r\n";
    for (const Event& e : events)
        s += e.name + "\r\n" + e.note + "\r\n" + std::to_string(e.month) + "\r\n" +
             std::to_string(e.day) + "\r\n" + std::to_string(e.year) + "\r\n-\r\n";
    return s + "**END**\r\n";
}

ScratchDir::ScratchDir() {
    std::random_device rd;
    for (int tries = 0; tries < 100; ++tries) {
        fs::path p = fs::temp_directory_path() / ("duewatch-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("no scratch folder");
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& rel, const std::string& bytes) const {
    const fs::path p = path_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ScratchDir::read(const std::string& rel) const {
    std::ifstream in(path_ / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

harness::Result run_checker(const ScratchDir& dir, std::vector<std::string> args,
                            std::vector<std::string> keys, const std::string& date,
                            const std::string& stdout_file) {
    harness::Options o;
    o.args = std::move(args);
    o.keys = std::move(keys);
    o.cwd = dir.path().string();
    o.date = date;
    if (!stdout_file.empty()) o.stdout_file = (dir.path() / stdout_file).string();
    return harness::run(harness::program_path("duewatch"), o);
}

std::string block(const harness::Screen& s, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) out += (r > first ? "\n" : "") + s.row(r);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string cols(const harness::Screen& s, int row, int first, int last) {
    const std::string& t = s.text[static_cast<std::size_t>(row - 1)];
    const auto from = static_cast<std::size_t>(first - 1);
    return from < t.size() ? t.substr(from, static_cast<std::size_t>(last - first + 1)) : "";
}

std::string show(const harness::Result& r) {
    std::string out;
    for (std::size_t i = 0; i < r.waits.size(); ++i)
        out += "--- wait " + std::to_string(i + 1) + "\n" + r.waits[i].dump() + "\n";
    return out + "--- final\n" + r.final.dump() + "\n--- stderr\n" + r.err;
}

}  // namespace checker_test
