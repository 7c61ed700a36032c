#include "list/lst_format.h"

#include <QDate>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <limits>

// The matchers below accept exactly what the format's regular expressions
// accept; written out by hand because catalogues have hundreds of thousands
// of lines.

namespace {

bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool is_letter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool is_separator(QChar c)
{
    return c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char('#');
}

// Advances past a run of characters for which test holds; false when the run is empty.
template<typename Test> bool skip_run(QStringView text, qsizetype &at, Test test)
{
    const qsizetype start = at;
    while (at < text.size() && test(text.at(at)))
        ++at;
    return at > start;
}

bool is_space(QChar c)
{
    return c.isSpace();
}

const QString &standard_epoch()
{
    static const QString text = QStringLiteral("2000.0");
    return text;
}

const QString &unknown_name()
{
    static const QString text = QStringLiteral("Unknown");
    return text;
}

// The line split at every ':', ';' and '#' (empty parts kept), without
// copying: the number of parts, the first four and the last, and where the
// first '#' is (-1: nowhere).
struct Fields
{
    int count = 0;
    QStringView first[4];
    QStringView last;
    qsizetype hash = -1;
};

Fields split_fields(QStringView line)
{
    Fields fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !is_separator(line.at(i)))
            continue;
        if (fields.hash < 0 && i < line.size() && line.at(i) == QLatin1Char('#'))
            fields.hash = i;
        fields.last = line.mid(start, i - start);
        if (fields.count < 4)
            fields.first[fields.count] = fields.last;
        ++fields.count;
        start = i + 1;
    }
    return fields;
}

// The text simplified (white space trimmed, inner runs made one), with the
// inner runs written as joiner: "12 34 56.7" -> "12:34:56.7" for a colon.
QString simplified_text(QStringView text, QChar joiner = QLatin1Char(' '))
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    QChar *const start = out;
    bool separate = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            separate = out != start;
            continue;
        }
        if (separate)
            *out++ = joiner;
        separate = false;
        *out++ = c;
    }
    result.truncate(int(out - start));
    return result;
}

// Matches ^[0-9]+-[A-Za-z]+-[0-9]+ (a prefix of the text).
bool looks_like_date(const QString &text)
{
    qsizetype at = 0;
    if (!skip_run(text, at, is_digit) || at >= text.size() || text.at(at) != QLatin1Char('-'))
        return false;
    ++at;
    if (!skip_run(text, at, is_letter) || at >= text.size() || text.at(at) != QLatin1Char('-'))
        return false;
    ++at;
    return skip_run(text, at, is_digit);
}

} // namespace

bool is_object_line(QStringView line)
{
    qsizetype at = 0;
    skip_run(line, at, is_space);
    return skip_run(line, at, is_digit) && skip_run(line, at, is_space) && skip_run(line, at, is_digit)
           && skip_run(line, at, is_space) && skip_run(line, at, is_digit);
}

QString epoch_from_date(const QString &epoch)
{
    if (!looks_like_date(epoch))
        return epoch;
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList parts = epoch.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    const QDate date(parts.at(2).toInt(nullptr, 10), months.indexOf(parts.at(1)) + 1,
                     parts.at(0).toInt(nullptr, 10));
    // A date that does not exist keeps its text rather than becoming "nan".
    if (!date.isValid())
        return epoch;
    const double year = date.year() + double(date.dayOfYear()) / date.daysInYear();
    return QStringLiteral("%1").arg(year, 0, 'f', 1);
}

ZOR_lst_entry parse_lst_line(QStringView line)
{
    ZOR_lst_entry entry;
    if (!is_object_line(line))
        return entry;
    const Fields fields = split_fields(line);
    if (fields.count <= 1)
        return entry;
    entry.target = true;
    entry.ra = simplified_text(fields.first[0], QLatin1Char(':'));
    entry.dec = simplified_text(fields.first[1], QLatin1Char(':'));
    entry.name = unknown_name();
    entry.epoch = standard_epoch();
    const qsizetype hash = fields.hash;
    if (fields.count == 2)
        return entry;
    if (fields.count == 3 && hash >= 0) {
        entry.name = simplified_text(fields.first[2]);
        return entry;
    }
    if (fields.count >= 4) {
        if (hash > 0)
            entry.name = simplified_text(line.mid(hash + 1));
        else
            entry.name = simplified_text(fields.count == 4 ? fields.first[3] : fields.last);
    }
    // Most lines of a catalogue share one epoch: keep one copy of its text.
    const QStringView epoch = fields.first[2].trimmed();
    if (epoch != QStringView(standard_epoch()))
        entry.epoch = epoch_from_date(simplified_text(epoch));
    return entry;
}

bool describes_object(const QString &ra, const QString &dec)
{
    if (ra.size() < 2 || !is_digit(ra.at(0)) || dec.size() < 2)
        return false;
    qsizetype at = 0;
    skip_run(dec, at, [](QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); });
    return at < dec.size() && is_digit(dec.at(at));
}

QString object_line_text(const QString &name, const QString &ra, const QString &dec, const QString &epoch)
{
    // Padded, never cut: a longer field shifts the rest of the line.
    const QChar blank = QLatin1Char(' ');
    return blank + QString(ra).replace(QLatin1Char(':'), blank).leftJustified(11) + QStringLiteral(" : ")
           + QString(dec).replace(QLatin1Char(':'), blank).leftJustified(11) + QStringLiteral(" ; ")
           + epoch.leftJustified(6) + blank + comment_line_text(name);
}

QString comment_line_text(const QString &text)
{
    return QStringLiteral("# ") + text;
}

QString decoded_text(const QByteArray &bytes)
{
    // A decoder with its own state keeps a cut-off last character back
    // instead of turning it into a replacement character.
    QTextCodec::ConverterState state;
    return QTextCodec::codecForUtfText(bytes, QTextCodec::codecForLocale())
        ->toUnicode(bytes.constData(), bytes.size(), &state);
}

QVector<QStringView> text_lines(const QString &text, qint64 file_size)
{
    // Reserved once, for lines as long as a catalogue's or longer, without
    // counting them first (a pass as costly as the split): grown step by
    // step, the array would copy itself over and over. Only a text of
    // shorter lines grows it.
    QVector<QStringView> lines;
    const QStringView all(text);
    lines.reserve(int(std::min<qsizetype>(all.size() / 32 + 1, std::numeric_limits<int>::max())));
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? all.size() : end + 1;
        if (end < 0)
            end = all.size();
        // A CR ends a line together with its LF, or alone at the very end.
        if (end > start && all.at(end - 1) == QLatin1Char('\r'))
            --end;
        lines.append(all.mid(start, end - start));
        start = next;
    }
    if (lines.isEmpty() && file_size > 0)
        lines.append(all);
    return lines;
}

QString elided_line(QStringView text, int max_chars)
{
    if (text.size() <= max_chars)
        return text.toString();
    return text.left(max_chars).toString() + QChar(0x2026);
}
