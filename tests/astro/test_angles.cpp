/*
 * Checks the conversions between angles or times and their texts, the step from equatorial to
 * horizontal coordinates, and the sidereal clock. Most checks are table driven: a data slot fills
 * rows of input and expected result, and the slot of the same name without the suffix fetches one
 * row per run and compares. The horizontal and clock checks share the global local_sidereal_time,
 * which is reset before every run, so a check that needs a value sets it first. The clock rows
 * also depend on the time zone fixed once at the start.
 */
#include "astro/angles.h"
#include "base/wall_clock.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <ctime>

// Qt Test runs the private slots in the order declared and finds a table by the slot's name plus
// "_data". Rename both together, or QFETCH finds no columns. A column's name and type must also
// match its QFETCH.
class TestAngles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void format_dms_text_data();
    void format_dms_text();
    void format_hms_text_data();
    void format_hms_text();
    void formatters_reuse_their_buffer();
    void formatters_well_formed_out_of_range_data();
    void formatters_well_formed_out_of_range();

    void parse_dms_value_data();
    void parse_dms_value();
    void parse_hms_value_data();
    void parse_hms_value();
    void fields_read_as_the_general_parser_data();
    void fields_read_as_the_general_parser();
    void random_decimals_read_as_the_general_parser();

    void horizontal_at_fixed_sidereal_time_data();
    void horizontal_at_fixed_sidereal_time();
    void horizontal_without_sidereal_time();

    void sidereal_clock_data();
    void sidereal_clock();
    void clock_sets_program_value();
};

void TestAngles::initTestCase()
{
    // The sidereal clock counts from local midnight: a zone without daylight saving.
    qputenv("TZ", "UTC");
    // tzset makes the C library take up the new TZ. This has to happen before a row builds a
    // Qt::LocalTime value, because the expected sidereal times hold for midnight UTC.
    tzset();
}

void TestAngles::init()
{
    // Qt Test calls init before each row as well as each plain test, so no run sees the sidereal
    // time that an earlier one left in the global.
    local_sidereal_time = -1.0;
}

void TestAngles::format_dms_text_data()
{
    // The input is in seconds of arc, 3600 to the degree: 45296.7 is 12 * 3600 + 34 * 60 + 56.7.
    // Plain rounding of 59.96 to one decimal would print 60.0, which is no valid seconds field, so
    // the text is expected to stop at 59.9 without carrying into the minutes.
    QTest::addColumn<double>("arcsec");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << 45000.0 << "+12:30:00.0";
    QTest::newRow("negative, zero degrees keep the sign") << -1800.0 << "-00:30:00.0";
    QTest::newRow("negative with fraction") << -45296.7 << "-12:34:56.7";
    QTest::newRow("seconds held at 59.9") << 3599.96 << "+00:59:59.9";
    QTest::newRow("degrees modulo 360") << 1296005.0 << "+00:00:05.0";
    QTest::newRow("zero") << 0.0 << "+00:00:00.0";
    QTest::newRow("negative zero counts as positive") << -0.0 << "+00:00:00.0";
    QTest::newRow("south pole") << -324000.0 << "-90:00:00.0";
    QTest::newRow("seconds rounded up by printf") << 59.96 << "+00:00:59.9";
}

void TestAngles::format_dms_text()
{
    QFETCH(double, arcsec);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(format_dms(arcsec)), text);
}

void TestAngles::format_hms_text_data()
{
    // Negative times are brought into one day, however many days that takes: -90000 + 86400 is
    // still -3600, and a second day gives 82800, which is 23 h. Seconds round to two decimals,
    // 56.789 to 56.79, but 59.999 stays at 59.99 so that the day's last instant does not become
    // 60.00.
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary") << 45296.789 << "12:34:56.79";
    QTest::newRow("negative wrapped once") << -3600.0 << "23:00:00.00";
    QTest::newRow("hours modulo 24") << 90000.0 << "01:00:00.00";
    QTest::newRow("seconds held at 59.99") << 86399.999 << "23:59:59.99";
    QTest::newRow("seconds only") << 12.0 << "00:00:12.00";
    QTest::newRow("zero") << 0.0 << "00:00:00.00";
    QTest::newRow("start-up example") << 28129.0 << "07:48:49.00";
    QTest::newRow("more than a day before") << -90000.0 << "23:00:00.00";
    QTest::newRow("just over a day before") << -86400.5 << "23:59:59.50";
    QTest::newRow("exactly a day before") << -86400.0 << "00:00:00.00";
}

void TestAngles::format_hms_text()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(format_hms(seconds)), text);
}

void TestAngles::formatters_reuse_their_buffer()
{
    const char *first_angle = format_dms(45000);
    const char *first_time = format_hms(45000);
    // QCOMPARE compares the characters of two const char pointers, not the addresses. It passes
    // because the second call has overwritten the text first_angle points to; with a fresh buffer
    // first_angle would still read +12:30:00.0. Callers must therefore copy a text before
    // formatting the next one of the same kind.
    QCOMPARE(format_dms(-1800), first_angle);
    QCOMPARE(format_hms(12), first_time);
    // This one does compare addresses: an angle and a time can be held side by side, as the two
    // functions do not share a buffer.
    QVERIFY(first_angle != first_time);
    QCOMPARE(QString::fromLatin1(first_angle), QStringLiteral("-00:30:00.0"));
    QCOMPARE(QString::fromLatin1(first_time), QStringLiteral("00:00:12.00"));
}

void TestAngles::formatters_well_formed_out_of_range_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("huge") << 1e300;
    QTest::newRow("huge negative") << -1e300;
    // 4e9 degrees is more than a signed 32-bit integer holds, and 1e19 in the next rows is more
    // than a signed 64-bit one holds. A formatter that converts to an integer before reducing the
    // value would fail here.
    QTest::newRow("beyond 32-bit degrees") << 3600.0 * 4e9;
    QTest::newRow("1e19") << 1e19;
    QTest::newRow("-1e19") << -1e19;
    QTest::newRow("1e17 plus a fraction") << 1e17 + 64;
    QTest::newRow("more than a day before") << -90000.0;
    QTest::newRow("just over a day before") << -86400.5;
    QTest::newRow("many days before") << -8640000.25;
    QTest::newRow("a day before") << -86400.0;
    QTest::newRow("infinite") << double(INFINITY);
    QTest::newRow("not a number") << double(NAN);
}

// Far outside the usual ranges the texts still have the usual form: every
// field in its range, nothing negative but the angle's sign.
void TestAngles::formatters_well_formed_out_of_range()
{
    QFETCH(double, value);
    const QString angle = QString::fromLatin1(format_dms(value));
    const QRegularExpressionMatch dms =
        QRegularExpression(QStringLiteral("^[+-]([0-9]{2,3}):([0-5][0-9]):([0-5][0-9]\\.[0-9])$")).match(angle);
    // The pattern alone would let 999 degrees through, and 29 hours below, so the leading field
    // gets its own numeric limit. Infinity and NaN have to pass as well, hence the check of form
    // and not of value.
    QVERIFY2(dms.hasMatch() && dms.captured(1).toInt() < 360, qPrintable(angle));
    const QString time = QString::fromLatin1(format_hms(value));
    const QRegularExpressionMatch hms =
        QRegularExpression(QStringLiteral("^([0-2][0-9]):([0-5][0-9]):([0-5][0-9]\\.[0-9]{2})$")).match(time);
    QVERIFY2(hms.hasMatch() && hms.captured(1).toInt() < 24, qPrintable(time));
}


void TestAngles::parse_dms_value_data()
{
    // The sign has to come from the text, since the number -0 would lose it: "-00:30:00" is -(0 +
    // 1800). A field that is no number counts as zero and the others still add up, so "10::30"
    // gives 36000 + 0 + 30.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("arcsec");
    QTest::newRow("minus applies to all fields") << "-00:30:00" << -1800.0;
    QTest::newRow("negative with fraction") << "-12:30:15.5" << -45015.5;
    QTest::newRow("degrees only, decimal") << "12.5" << 45000.0;
    QTest::newRow("two parts") << "12:30" << 45000.0;
    QTest::newRow("fourth part ignored") << "+45:12:34:99" << 162754.0;
    QTest::newRow("blanks instead of colons") << "45 12 34" << 0.0;
    QTest::newRow("leading blanks before the sign") << "  -01:00:00" << -3600.0;
    QTest::newRow("explicit plus") << "+45:12:34.5" << 162754.5;
    QTest::newRow("empty middle part") << "10::30" << 36030.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("comma is no decimal separator") << "12,5" << 0.0;
}

void TestAngles::parse_dms_value()
{
    QFETCH(QString, text);
    QFETCH(double, arcsec);
    QCOMPARE(parse_dms(text), arcsec);
}

void TestAngles::parse_hms_value_data()
{
    // Unlike in parse_dms, a minus belongs to its own field only: "-01:30:00" is -3600 + 1800 =
    // -1800, not -5400.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");
    QTest::newRow("ordinary") << "12:34:56.7" << 45296.7;
    QTest::newRow("no sign rule") << "-01:30:00" << -1800.0;
    QTest::newRow("hours only") << "6" << 21600.0;
    QTest::newRow("two parts") << "01:30" << 5400.0;
    QTest::newRow("fourth part ignored") << "01:00:00:30" << 3600.0;
    QTest::newRow("blanks around fields") << " 01 : 02 : 03 " << 3723.0;
    QTest::newRow("not a number") << "xx:yy" << 0.0;
}

void TestAngles::parse_hms_value()
{
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QCOMPARE(parse_hms(text), seconds);
}

void TestAngles::fields_read_as_the_general_parser_data()
{
    QTest::addColumn<QString>("field");
    // The longer entries go past what a double or a 64-bit integer can hold exactly:
    // 9007199254740993 is 2^53 + 1 and must round, and the 23 digits of 12.345678901234567890123
    // do not fit an integer accumulator.
    for (const char *field : {"05", "44.3", "0.1", "-0", "+5", " 12 ", "\t7.25\n", "1.", ".5", "", "abc",
                              "1e3", "12,5", "0x10", "123456789012345.678", "9007199254740993",
                              "0.30000000000000004", "12.345678901234567890123", "00000000000000000000001",
                              "-.5", "--5", "5-", "1.2.3", "inf", "nan", "1 2"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

// A field reads exactly as QString::toDouble reads it, fast path or not.
void TestAngles::fields_read_as_the_general_parser()
{
    QFETCH(QString, field);
    const double expected = field.toDouble();
    // A lone field is read as hours, so the factor 3600 is divided out again. The comparison uses
    // == because QCOMPARE tolerates small differences between doubles, and NaN needs its own case
    // as it never equals itself.
    const double got = parse_hms(field) / 3600;
    QVERIFY2(got == expected || (std::isnan(got) && std::isnan(expected)),
             qPrintable(QStringLiteral("%1: %2, expected %3").arg(field).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestAngles::random_decimals_read_as_the_general_parser()
{
    // The fixed seed yields the same fields on every run, so a failure can be repeated. The shift
    // drops the low bits, which have short periods in a generator modulo 2^32.
    quint32 seed = 2024;
    auto next = [&seed](quint32 modulus) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % modulus;
    };
    for (int i = 0; i < 20000; ++i) {
        // About three fields in four get a fraction. Padding with zeros on the left to a random
        // width of 1 to 9 produces leading zeros after the point, as in 42 at width 5 giving
        // ".00042"; longer numbers are not cut.
        QString field = QString::number(next(1000000));
        if (next(4))
            field += QLatin1Char('.') + QString::number(next(100000000)).rightJustified(int(next(9)) + 1, QLatin1Char('0'));
        if (next(5) == 0)
            field.prepend(QLatin1Char('-'));
        // As the seconds field the number is added to zero without a factor, so exact equality can
        // be asked for.
        const QString text = QStringLiteral("0:0:") + field;
        QVERIFY2(parse_hms(text) == field.toDouble(), qPrintable(field));
    }
}

void TestAngles::horizontal_at_fixed_sidereal_time_data()
{
    QTest::addColumn<double>("ra");
    QTest::addColumn<double>("decl");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("z");
    // Z of the equator on the meridian is the colatitude's complement: the latitude.
    QTest::newRow("meridian, equator") << 30000.0 << 0.0 << 0.0 << 157152.7;
    // The hour angle is sidereal time minus right ascension, in seconds: 30000 - 8400 = 21600 is 6
    // h, or 90 degrees, which is 324000 arcseconds. A is zero towards the south and positive to
    // the west, so the pole lies at 648000, with Z = 324000 - 157152.7.
    QTest::newRow("hour angle +6h") << 8400.0 << 0.0 << 324000.0 << 324000.0;
    QTest::newRow("hour angle -6h, wrapped") << 51600.0 << 0.0 << -324000.0 << 324000.0;
    QTest::newRow("celestial pole") << 30000.0 << 324000.0 << 648000.0 << 166847.3;
}

void TestAngles::horizontal_at_fixed_sidereal_time()
{
    QFETCH(double, ra);
    QFETCH(double, decl);
    QFETCH(double, a);
    QFETCH(double, z);
    local_sidereal_time = 30000;
    // No row expects -1, so an output left unwritten fails the check.
    double got_a = -1;
    double got_z = -1;
    horizontal_coords(ra, decl, got_a, got_z);
    QVERIFY2(std::fabs(got_a - a) < 0.1,
             qPrintable(QStringLiteral("A: expected %1, got %2").arg(a).arg(got_a, 0, 'f', 3)));
    QVERIFY2(std::fabs(got_z - z) < 0.1,
             qPrintable(QStringLiteral("Z: expected %1, got %2").arg(z).arg(got_z, 0, 'f', 3)));
}

void TestAngles::horizontal_without_sidereal_time()
{
    local_sidereal_time = -5;
    // With a negative sidereal time both outputs must be set to zero; the odd starting values show
    // that they are written and not just left alone.
    double a = 123;
    double z = 456;
    horizontal_coords(8400, 100000, a, z);
    QCOMPARE(a, 0.0);
    QCOMPARE(z, 0.0);
}

void TestAngles::sidereal_clock_data()
{
    const QDateTime reference(QDate(2023, 1, 1), QTime(0, 0), Qt::LocalTime);
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<double>("sidereal");
    // Elapsed time is cut to whole seconds towards zero, so 999 ms either way changes nothing. It
    // then runs at the sidereal rate: a day of 86400 s adds about 86636.6, and 23210 + 86636.6 -
    // 86400 gives 23446 after truncation. Before the reference a negative sum is left unwrapped,
    // as in the last row.
    QTest::newRow("reference instant") << reference << 23210.0;
    QTest::newRow("under a second later") << reference.addMSecs(999) << 23210.0;
    QTest::newRow("under a second earlier, truncated towards zero") << reference.addMSecs(-999) << 23210.0;
    QTest::newRow("one hour later") << reference.addSecs(3600) << 26819.0;
    QTest::newRow("one day later") << reference.addDays(1) << 23446.0;
    QTest::newRow("start-up example")
        << QDateTime(QDate(2024, 3, 5), QTime(21, 7, 9), Qt::LocalTime) << 28129.0;
    QTest::newRow("a day before: not determined") << reference.addDays(-1) << -63426.0;
}

void TestAngles::sidereal_clock()
{
    QFETCH(QDateTime, time);
    QFETCH(double, sidereal);
    QCOMPARE(sidereal_time_at(time), sidereal);
}

void TestAngles::clock_sets_program_value()
{
    // The value set by the call is bracketed by two readings, as the real clock moves on
    // meanwhile.
    const double before = sidereal_time_at(QDateTime::currentDateTime());
    clock_sidereal_time();
    const double after = sidereal_time_at(QDateTime::currentDateTime());
    // The whole-second value may step between the two readings, or wrap at 86400.
    QVERIFY2(local_sidereal_time == before || local_sidereal_time == after,
             qPrintable(QStringLiteral("%1 not in {%2, %3}").arg(local_sidereal_time).arg(before).arg(after)));
    QCOMPARE(local_sidereal_time, std::trunc(local_sidereal_time));

    // It reads the program's clock, which a test may set.
    const double fixed = 1797543000.25;   // 2026-12-17 20:10:00.25 UTC
    set_wall_clock([fixed] { return fixed; });
    clock_sidereal_time();
    // The fixed clock is taken out before the comparison, because a failing QCOMPARE returns at
    // once and would leave it in place. The instant is in seconds above and in milliseconds below.
    set_wall_clock({});
    QCOMPARE(local_sidereal_time, sidereal_time_at(QDateTime::fromMSecsSinceEpoch(1797543000250)));
}

// No application object is created, so the tests must not rely on one, for instance for an event
// loop.
QTEST_APPLESS_MAIN(TestAngles)
#include "test_angles.moc"
