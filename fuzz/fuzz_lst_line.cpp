// One .lst line: the object-line test is the format's regular expression, an
// object line's fields come out without fault, and a date epoch becomes a
// year with one decimal or stays as it was.
#include "list/lst_format.h"

#include <QRegExp>
#include <QRegularExpression>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    static const QRegExp object_rule(QStringLiteral("^\\s*[0-9]+\\s+[0-9]+\\s+[0-9]+"));
    QRegExp rule(object_rule);
    const bool object = rule.indexIn(line) == 0;
    if (is_object_line(line) != object)
        std::abort();
    const ZOR_lst_entry entry = parse_lst_line(line);
    if (entry.target && !object)
        std::abort();
    if (entry.target && (entry.ra.contains(QLatin1Char(' ')) || entry.dec.contains(QLatin1Char(' '))))
        std::abort();

    static const QRegularExpression year(QStringLiteral("\\A[0-9]+\\.[0-9]\\z"));
    const QString epoch = epoch_from_date(line);
    if (epoch != line && !year.match(epoch).hasMatch())
        std::abort();
    return 0;
}
