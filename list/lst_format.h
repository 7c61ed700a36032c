#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

// The .lst object list format: one list line per text line. An object line
// starts with the three digit groups of its R.A.; its fields are separated by
// ':', ';' and '#', and inside the R.A. and Decl. fields blanks separate the
// hours (degrees), minutes and seconds. Any other line is a comment and
// carries no target.

// Whether a line starts like an object line (optional white space, then three
// groups of digits separated by white space).
bool is_object_line(QStringView line);

// A file's bytes decoded as QTextStream decodes them: a byte order mark
// chooses the Unicode encoding, otherwise the system's encoding applies; an
// incomplete character at the very end is left out, as the stream leaves it.
QString decoded_text(const QByteArray &bytes);

// The lines of a file as QTextStream::readLine gives them one by one, from
// the file's decoded text and its size in bytes: split at every LF, with a CR
// right before it or at the very end dropped, no line after a final LF, and
// one empty line for a file whose bytes decode to nothing (a byte order mark
// alone). The views point into text.
QVector<QStringView> text_lines(const QString &text, qint64 file_size);

// What an object line says; `target` is false for a line that is no target.
struct ZOR_lst_entry
{
    bool target = false;
    QString name;
    QString ra;      // with colons, e.g. 00:42:44.3
    QString dec;
    QString epoch;
};

ZOR_lst_entry parse_lst_line(QStringView line);

// An epoch written as a date such as 15-Mar-2021 as a decimal year with one
// decimal ("2021.2"); any other text, and a date that does not exist, as it is.
QString epoch_from_date(const QString &epoch);

// Whether R.A. and Decl. texts describe an object (they start with a digit,
// the Decl. after any run of signs, and have two or more characters each).
bool describes_object(const QString &ra, const QString &dec);

// The lines the list writes: " %1 : %2 ; %3 # name" and "# text".
QString object_line_text(const QString &name, const QString &ra, const QString &dec, const QString &epoch);
QString comment_line_text(const QString &text);

// A line as a window shows it: whole up to max_chars characters, otherwise
// its first max_chars characters and an ellipsis, so that drawing and
// measuring it costs the same for any length. The list and the sky view show
// at most shown_line_chars of a line, a tooltip at most tooltip_line_chars.
constexpr int shown_line_chars = 300;
constexpr int tooltip_line_chars = 4000;
QString elided_line(QStringView text, int max_chars);
