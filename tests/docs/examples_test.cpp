// The examples of README.md and of every manual page in docs/ run as they
// stand, in order, on the installed programs.
//
// An example is marked by one line before it: "<!-- example ... -->" before
// an indented block of README.md, '.\" example ...' before the .EX block of
// a manual page. What follows "example" says how to take it, in clauses
// separated by ";":
//   shows "TEXT"        the output (standard output and error) holds TEXT
//   status N            the block ends with status N (default 0)
//   keys "K" "K" ...    the key script: one step per wait, as in tests/README.md
//   file NAME           the block is no command but the text of file NAME
//   session             a doscmd session: the shell command, then lines
//                       "C:\DIR>COMMAND" typed at the prompt and the lines
//                       that it shows, which must come out as they stand
// A command block runs with bash (-e). A document's examples share one
// scratch home folder, which is also the current directory and HOME; the
// date is 2026-12-22; paths under /usr/local/ and /usr/ are the installed
// tree (cmake --install into the scratch folder), /tmp/ is below the
// scratch folder, and /home/anna is the home folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/case_name.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace {

namespace fs = std::filesystem;

struct Example {
    int line = 0;  // of the marker
    enum class Kind { kCommands, kFile, kSession } kind = Kind::kCommands;
    std::string file;                 // kFile: its name
    std::vector<std::string> block;   // the example's lines, as a reader sees them
    std::vector<std::string> keys;
    std::vector<std::string> shows;
    int status = 0;
};

std::vector<std::string> quoted_texts(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        out.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

// The clauses after "example" in a marker.
Example parse_marker(const std::string& marker, int line) {
    Example e;
    e.line = line;
    std::string rest = marker.substr(marker.find("example") + 7);
    if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
    std::stringstream clauses(rest);
    for (std::string clause; std::getline(clauses, clause, ';');) {
        std::istringstream words(clause);
        std::string word;
        words >> word;
        if (word == "shows") {
            for (const std::string& q : quoted_texts(clause)) e.shows.push_back(q);
        } else if (word == "keys") {
            e.keys = quoted_texts(clause);
        } else if (word == "status") {
            words >> e.status;
        } else if (word == "file") {
            e.kind = Example::Kind::kFile;
            words >> e.file;
        } else if (word == "session") {
            e.kind = Example::Kind::kSession;
        } else if (!word.empty()) {
            ADD_FAILURE() << "line " << line << ": unknown clause \"" << word << "\"";
        }
    }
    return e;
}

std::vector<std::string> lines_of(const fs::path& file) {
    std::istringstream in(harness::read_file(file));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Markdown: the indented block after the marker.
std::vector<Example> markdown_examples(const fs::path& file) {
    const std::vector<std::string> lines = lines_of(file);
    std::vector<Example> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("<!-- example", 0) != 0) continue;
        Example e = parse_marker(lines[i].substr(0, lines[i].find("-->")), static_cast<int>(i + 1));
        size_t j = i + 1;
        while (j < lines.size() && lines[j].empty()) ++j;
        for (; j < lines.size() && (lines[j].rfind("    ", 0) == 0 || lines[j].empty()); ++j)
            e.block.push_back(lines[j].empty() ? "" : lines[j].substr(4));
        while (!e.block.empty() && e.block.back().empty()) e.block.pop_back();
        out.push_back(e);
    }
    return out;
}

// A roff line of an .EX block as the reader sees it.
std::string roff_text(const std::string& line) {
    static const std::pair<const char*, const char*> kEscapes[] = {
        {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\(rs", "\\"},
        {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""}, {"\\&", ""}, {"\\~", " "},
    };
    std::string out;
    for (size_t i = 0; i < line.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kEscapes) {
            if (line.compare(i, std::char_traits<char>::length(from), from) == 0) {
                out += to;
                i += std::char_traits<char>::length(from);
                replaced = true;
                break;
            }
        }
        if (!replaced) out += line[i++];
    }
    return out;
}

// A manual page: the .EX block after the marker.
std::vector<Example> roff_examples(const fs::path& file) {
    const std::vector<std::string> lines = lines_of(file);
    std::vector<Example> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".\\\" example", 0) != 0) continue;
        Example e = parse_marker(lines[i], static_cast<int>(i + 1));
        size_t j = i + 1;
        while (j < lines.size() && lines[j] != ".EX") ++j;
        for (++j; j < lines.size() && lines[j] != ".EE"; ++j) e.block.push_back(roff_text(lines[j]));
        out.push_back(e);
    }
    return out;
}

// One document's scratch machine: the installed tree and a home folder.
class Scratch {
public:
    Scratch() {
        const std::string install = std::string(CMAKE_PROGRAM) + " --install " + BUILD_DIR +
                                    " --prefix " + stage_.string() +
                                    " --component " STAGING_COMPONENT " >/dev/null";
        if (std::system(install.c_str()) != 0) throw std::runtime_error("cmake --install failed");
        fs::create_directories(home_);
        fs::create_directories(tree_.root() / "tmp");
    }
    const fs::path& home() const { return home_; }

    // Paths of the documents for this machine.
    std::string localised(const std::string& text) const {
        const std::pair<std::string, std::string> kPrefixes[] = {
            {"/usr/local/", stage_.string() + "/"}, {"/usr/", stage_.string() + "/"},
            {"/tmp/", (tree_.root() / "tmp").string() + "/"}, {"/home/anna", home_.string()}};
        std::string out;
        for (size_t i = 0; i < text.size();) {
            bool starts_path = text[i] == '/' && (i == 0 || std::string(" =:'\"(").find(text[i - 1]) != std::string::npos);
            bool replaced = false;
            for (const auto& [from, to] : kPrefixes) {
                if (starts_path && text.compare(i, from.size(), from) == 0) {
                    out += to;
                    i += from.size();
                    replaced = true;
                    break;
                }
            }
            if (!replaced) out += text[i++];
        }
        return out;
    }

    // Runs `script` with bash; its exit status and everything it wrote.
    std::pair<int, std::string> run(const std::string& script, const std::vector<std::string>& keys) const {
        harness::Options o;
        o.args = {"-e", "-c", script};
        o.keys = keys;
        o.date = "2026-12-22";
        o.cwd = home_.string();
        o.stdout_file = (tree_.root() / "stdout").string();
        o.env = {{"HOME", home_.string()},
                 {"PATH", (stage_ / "bin").string() + ":" + std::getenv("PATH")}};
        const harness::Result r = harness::run("/bin/bash", o);
        std::string out = harness::read_file(o.stdout_file) + r.err;
        std::erase(out, '\r');
        return {r.exit_code, out};
    }

private:
    harness::TempTree tree_{"docs-"};
    fs::path stage_ = tree_.root() / "installed";
    fs::path home_ = tree_.root() / "home";
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        const size_t end = l.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? "" : l.substr(0, end + 1));
    }
    return lines;
}

// A session: the shell lines before the first prompt start doscmd; each
// prompt line is typed at one wait; from the first prompt line on, the
// block's lines are the output's lines as they stand, empty ones included.
void run_session(const Scratch& scratch, const Example& e) {
    static const std::regex kPrompt(R"(^[A-Z]:\\[^>]*>(.*)$)");
    std::vector<std::string> shell, keys, expected;
    for (const std::string& line : e.block) {
        std::smatch m;
        if (expected.empty() && !std::regex_match(line, m, kPrompt)) {
            shell.push_back(line.rfind("$ ", 0) == 0 ? line.substr(2) : line);
            continue;
        }
        if (std::regex_match(line, m, kPrompt)) {
            std::string typed;
            for (char c : m[1].str()) typed += c == '<' ? std::string("<lt>") : std::string(1, c);
            keys.push_back(typed + "<Enter>");
        }
        expected.push_back(scratch.localised(line));
    }
    ASSERT_FALSE(shell.empty()) << "no command starts the session";
    const auto [status, out] = scratch.run(scratch.localised(joined(shell)), keys);
    EXPECT_EQ(status, e.status) << out;
    const std::vector<std::string> got = output_lines(out);
    size_t at = 0;
    while (at < got.size() && got[at] != expected.front()) ++at;
    ASSERT_LT(at, got.size()) << "\"" << expected.front() << "\" not shown:\n" << out;
    for (const std::string& want : expected) {
        ASSERT_LT(at, got.size()) << "\"" << want << "\" not shown after the lines before it:\n" << out;
        EXPECT_EQ(got[at], want) << "the session goes on otherwise:\n" << out;
        ++at;
    }
}

void run_example(const Scratch& scratch, const Example& e) {
    switch (e.kind) {
    case Example::Kind::kFile:
        harness::write_file(scratch.home() / e.file, joined(e.block));
        return;
    case Example::Kind::kSession:
        run_session(scratch, e);
        return;
    case Example::Kind::kCommands: {
        const auto [status, out] = scratch.run(scratch.localised(joined(e.block)), e.keys);
        EXPECT_EQ(status, e.status) << out;
        for (const std::string& text : e.shows)
            EXPECT_NE(out.find(text), std::string::npos) << "\"" << text << "\" not shown:\n" << out;
        return;
    }
    }
}

std::vector<fs::path> documents() {
    const fs::path source = fs::path(TESTS_DIR).parent_path();
    std::vector<fs::path> docs = {source / "README.md"};
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(source / "docs"))
        if (entry.path().extension() == ".1") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    docs.insert(docs.end(), pages.begin(), pages.end());
    return docs;
}

class Examples : public ::testing::TestWithParam<fs::path> {};

TEST_P(Examples, RunAsTheyStand) {
    const fs::path& doc = GetParam();
    const std::vector<Example> examples =
        doc.extension() == ".md" ? markdown_examples(doc) : roff_examples(doc);
    ASSERT_FALSE(examples.empty()) << doc << " marks no example";
    Scratch scratch;
    for (const Example& e : examples) {
        SCOPED_TRACE(doc.filename().string() + ":" + std::to_string(e.line) + ": " +
                     (e.block.empty() ? std::string() : e.block.front()));
        ASSERT_FALSE(e.block.empty()) << "the marker has no block after it";
        run_example(scratch, e);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Examples, ::testing::ValuesIn(documents()),
                         [](const auto& param_info) {
                             return harness::test_name(param_info.param.filename().string());
                         });

}  // namespace
