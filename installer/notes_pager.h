// Paging of the release notes: pieces of at most 79 characters, a key pause
// after every 20 of them and a final one when more than one was shown since
// the last pause.
#pragma once

namespace installer {

class NotesView {
public:
    virtual ~NotesView() = default;
    // The next piece into buf (room for size bytes, zero-terminated);
    // false at the end of the notes.
    virtual bool read(char* buf, int size) = 0;
    virtual void show(const char* piece) = 0;
    virtual void pause() = 0;
};

constexpr int kNotesLineBuffer = 80;  // 79 characters and the terminator
constexpr int kNotesPage = 20;

void page_notes(NotesView& view);

}  // namespace installer
