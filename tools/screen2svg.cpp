// screen2svg: turns one screen of a headless run's snapshot file into an SVG
// picture in the PC's text colours.
//
//   screen2svg [--wait N | --end] [--title TEXT] SNAPSHOTS OUT.svg
//
// --wait N takes the screen of the N-th wait for a key (1 is the first, the
// default), --end the screen when the run ended.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/snapshot_read.h"
#include "tools/svg_screen.h"

namespace {

constexpr const char* kUsage =
    "usage: screen2svg [--wait N | --end] [--title TEXT] SNAPSHOTS OUT.svg\n";

struct Request {
    int wait = 1;  // 0: the end screen
    std::string title = "Text screen";
    std::string input, output;
};

bool parse_positive(const std::string& s, int* out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *out = std::stoi(s);
    return *out > 0;
}

bool parse_args(int argc, char** argv, Request* r) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--end") {
            r->wait = 0;
        } else if (a == "--wait" && i + 1 < argc) {
            if (!parse_positive(argv[++i], &r->wait)) return false;
        } else if (a == "--title" && i + 1 < argc) {
            r->title = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return false;
    r->input = files[0];
    r->output = files[1];
    return true;
}

bool read_file(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *text = ss.str();
    return !in.bad();
}

// Writes beside the target and renames, so a failed run leaves no half picture.
bool write_file(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.close();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request r;
    if (!parse_args(argc, argv, &r)) {
        std::cerr << kUsage;
        return 2;
    }
    std::string text;
    if (!read_file(r.input, &text)) {
        std::cerr << "screen2svg: cannot read " << r.input << "\n";
        return 1;
    }
    std::vector<con::SnapshotScreen> waits;
    con::SnapshotScreen end;
    con::parse_snapshots(text, &waits, &end);
    const con::SnapshotScreen* chosen = nullptr;
    if (r.wait == 0) {
        if (end.program.empty()) {
            std::cerr << "screen2svg: " << r.input << " holds no end screen\n";
            return 1;
        }
        chosen = &end;
    } else if (static_cast<size_t>(r.wait) <= waits.size()) {
        chosen = &waits[static_cast<size_t>(r.wait) - 1];
    } else {
        std::cerr << "screen2svg: " << r.input << " holds " << waits.size()
                  << " wait screen(s), not " << r.wait << "\n";
        return 1;
    }
    std::string svg;
    if (!shots::to_svg(*chosen, r.title, &svg)) {
        std::cerr << "screen2svg: " << r.input << " has a row that is not UTF-8\n";
        return 1;
    }
    if (!write_file(r.output, svg)) {
        std::cerr << "screen2svg: cannot write " << r.output << "\n";
        return 1;
    }
    return 0;
}
