// Angle and time texts: any number prints in the usual form within its
// buffer, an in-range number reads back from its text to within the last
// printed digit, and any text reads without fault.
#include "astro/angles.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double value = 0;
    if (size >= sizeof value)
        std::memcpy(&value, data, sizeof value);

    static const QRegularExpression dms_form(QStringLiteral("\\A[+-][0-9]{2,3}:[0-5][0-9]:[0-5][0-9]\\.[0-9]\\z"));
    static const QRegularExpression hms_form(QStringLiteral("\\A[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}\\z"));
    const char *angle = format_dms(value);
    if (std::strlen(angle) > 12 || !dms_form.match(QString::fromLatin1(angle)).hasMatch())
        std::abort();
    const char *time = format_hms(value);
    if (std::strlen(time) != 11 || !hms_form.match(QString::fromLatin1(time)).hasMatch())
        std::abort();

    // Seconds are held at 59.9 (59.99) and rounded by the last digit.
    if (std::fabs(value) <= 324000 && std::fabs(parse_dms(QString::fromLatin1(format_dms(value))) - value) > 0.1)
        std::abort();
    if (value >= 0 && value < 86400 && std::fabs(parse_hms(QString::fromLatin1(format_hms(value))) - value) > 0.01)
        std::abort();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    parse_dms(text);
    parse_hms(text);
    return 0;
}
