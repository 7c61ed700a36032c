#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

// One line of the target list as the list keeps it, made once and never
// changed. A catalogue brings lines by the hundred thousand: a Latin-1 line
// keeps one byte a character right behind a small header in the block
// arena, instead of a QString (a heap block and two bytes a character); any
// other line keeps its UTF-16 characters the same way. A line too large for
// the arena has a heap block of its own. Made and released on the windows'
// thread only (the arena's); read on any thread while it lives.
class ZOR_line_text
{
public:
    static ZOR_line_text *make(QStringView text);
    static void release(ZOR_line_text *line);

    int size() const { return int(length); }
    bool is_latin1() const { return latin1; }
    QString text() const;
    // Its first max_chars characters and an ellipsis when longer (elided_line()).
    QString shown(int max_chars) const;
    // The characters as they are kept: Latin-1 bytes, or else UTF-16.
    const char *latin1_characters() const { return latin1 ? characters() : nullptr; }
    QStringView utf16() const;

    ZOR_line_text(const ZOR_line_text &) = delete;
    ZOR_line_text &operator=(const ZOR_line_text &) = delete;

private:
    ZOR_line_text(int length, bool latin1, bool in_arena) : length(quint32(length)), latin1(latin1), in_arena(in_arena) {}
    const char *characters() const { return reinterpret_cast<const char *>(this) + sizeof(ZOR_line_text); }
    char *characters() { return reinterpret_cast<char *>(this) + sizeof(ZOR_line_text); }

    // Four bytes in all: a catalogue's line is a few dozen characters.
    quint32 length : 30;
    quint32 latin1 : 1;
    quint32 in_arena : 1;
};
