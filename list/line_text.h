#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

// One line of the target list as the list keeps it, made once and never
// changed. A catalogue brings lines by the hundred thousand: a Latin-1 line
// keeps one byte a character right behind a four-byte header in the block
// arena, instead of a QString (a heap block and two bytes a character); any
// other line keeps its UTF-16 characters the same way. A line too large for
// the arena shares a string instead, so that a line of megabytes is never
// copied on the windows' thread. Made and released on the windows' thread
// only (the arena's); read on any thread while it lives.
class ZOR_line_text
{
public:
    static ZOR_line_text *make(QStringView text);
    // The same for a line already in a string, which a long line shares.
    static ZOR_line_text *make(const QString &text);
    static void release(ZOR_line_text *line);

    int size() const;
    QString text() const;
    // Its first max_chars characters and an ellipsis when longer (elided_line()).
    QString shown(int max_chars) const;
    // One byte a character, or null when the line is kept otherwise.
    const char *latin1_characters() const { return latin1 ? characters() : nullptr; }

    ZOR_line_text(const ZOR_line_text &) = delete;
    ZOR_line_text &operator=(const ZOR_line_text &) = delete;

private:
    ZOR_line_text(int length, bool latin1, bool in_arena) : length(quint32(length)), latin1(latin1), in_arena(in_arena) {}
    // In the arena, or null when it does not fit there.
    static ZOR_line_text *make_in_arena(QStringView text);
    static ZOR_line_text *make_shared(const QString &text);
    const char *characters() const { return reinterpret_cast<const char *>(this) + sizeof(ZOR_line_text); }
    char *characters() { return reinterpret_cast<char *>(this) + sizeof(ZOR_line_text); }
    // Outside the arena: the shared string, aligned behind the header.
    static constexpr std::size_t string_offset = alignof(QString);
    const QString &string() const { return *reinterpret_cast<const QString *>(reinterpret_cast<const char *>(this) + string_offset); }
    // The characters of a line not kept in Latin-1.
    QStringView utf16() const;

    // Four bytes in all: a catalogue's line is a few dozen characters. The
    // length is that of characters in the arena.
    quint32 length : 30;
    quint32 latin1 : 1;
    quint32 in_arena : 1;
};
