#include "list/lst_format.h"

#include <QDate>
#include <QStringList>
#include <QVector>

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
template<typename Test> bool skip_run(const QString &text, int &at, Test test)
{
    const int start = at;
    while (at < text.size() && test(text.at(at)))
        ++at;
    return at > start;
}

bool is_space(QChar c)
{
    return c.isSpace();
}

// Splits at every ':', ';' and '#', keeping empty parts.
QVector<QStringRef> split_fields(const QString &line)
{
    QVector<QStringRef> parts;
    int start = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (is_separator(line.at(i))) {
            parts << line.midRef(start, i - start);
            start = i + 1;
        }
    }
    parts << line.midRef(start);
    return parts;
}

// "12 34 56.7" -> "12:34:56.7"
QString coordinate_text(const QStringRef &field)
{
    return field.toString().simplified().replace(QLatin1Char(' '), QLatin1Char(':'));
}

// Matches ^[0-9]+-[A-Za-z]+-[0-9]+ (a prefix of the text).
bool looks_like_date(const QString &text)
{
    int at = 0;
    if (!skip_run(text, at, is_digit) || at >= text.size() || text.at(at) != QLatin1Char('-'))
        return false;
    ++at;
    if (!skip_run(text, at, is_letter) || at >= text.size() || text.at(at) != QLatin1Char('-'))
        return false;
    ++at;
    return skip_run(text, at, is_digit);
}

} // namespace

bool is_object_line(const QString &line)
{
    int at = 0;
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

ZOR_lst_entry parse_lst_line(const QString &line)
{
    ZOR_lst_entry entry;
    if (!is_object_line(line))
        return entry;
    const QVector<QStringRef> parts = split_fields(line);
    const int count = parts.size();
    if (count <= 1)
        return entry;
    entry.target = true;
    entry.ra = coordinate_text(parts.at(0));
    entry.dec = coordinate_text(parts.at(1));
    entry.name = QStringLiteral("Unknown");
    entry.epoch = QStringLiteral("2000.0");
    const int hash = line.indexOf(QLatin1Char('#'));
    if (count == 2)
        return entry;
    if (count == 3 && hash >= 0) {
        entry.name = parts.at(2).toString().simplified();
        return entry;
    }
    if (count >= 4) {
        if (hash > 0)
            entry.name = line.mid(hash + 1).simplified();
        else
            entry.name = (count == 4 ? parts.at(3) : parts.at(count - 1)).toString().simplified();
    }
    entry.epoch = epoch_from_date(parts.at(2).toString().simplified());
    return entry;
}

bool describes_object(const QString &ra, const QString &dec)
{
    if (ra.size() < 2 || !is_digit(ra.at(0)) || dec.size() < 2)
        return false;
    int at = 0;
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
