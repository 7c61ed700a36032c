/*
 * Replaces a line's control characters with visible escapes, converts it to the locale's 8-bit
 * encoding, then writes it with one line end and a flush.
 */
#include "base/diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace {

void write_line(FILE *stream, const QString &line)
{
    const QByteArray bytes = escaped_controls(line).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

bool is_control(QChar c)
{
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t') || (code >= 0x7f && code < 0xa0);
}

} // namespace

QString escaped_controls(const QString &text)
{
    // Text with nothing to escape goes back as it came, sharing its data instead of being rebuilt.
    if (std::none_of(text.begin(), text.end(), is_control))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        // Two hex digits are enough, as no code accepted here exceeds 0x9f: a line feed, code 10,
        // becomes \x0a.
        if (is_control(c))
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

void write_out_line(const QString &line)
{
    write_line(stdout, line);
}

void write_err_line(const QString &line)
{
    write_line(stderr, line);
}
