/*
 * Checks the sky catalogue against the real data file: look-ups by typed name, refusal of damaged
 * input, and searches for stars around a place. The catalogue is read once before the tests and
 * then shared by them, apart from the damaged-file test, which parses bytes of its own. Look-ups
 * return indexes, which the tests turn back into objects to see what was found. The two searches
 * are compared with results worked out independently, over the whole catalogue for the plain
 * search and by zenith distance for the telescope one.
 */
#include "astro/angles.h"
#include "astro/catalogue_conversion.h"
#include "astro/site.h"
#include "astro/sky_catalogue.h"

#include <QtTest>

#include <cmath>

// Look-ups in the committed catalogue, as a person types names.
class TestSkyCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for
    // each row made there. QFETCH finds a column by its name and type, so both must match in the
    // two slots.
    void names_found_first_data();
    void names_found_first();
    void every_proper_name_finds_its_object();
    void nothing_found_data();
    void nothing_found();
    void damaged_file_data();
    void damaged_file();
    void stars_near_a_place_data();
    void stars_near_a_place();
    void stars_in_reach_of_the_telescope_data();
    void stars_in_reach_of_the_telescope();

private:
    QString first_designations(const QString &typed) const;
    // Empty until initTestCase fills it. The tests dereference it without a check, relying on Qt
    // Test running none of them when initTestCase fails.
    std::optional<ZOR_sky_catalogue> catalogue;
};

void TestSkyCatalogue::initTestCase()
{
    QString error;
    catalogue = ZOR_sky_catalogue::read(QStringLiteral(ZOR_RUNTIME_DIR "/zor_catalogue.tsv"), &error);
    QVERIFY2(catalogue, qPrintable(error));
    // Also guards the loops over the catalogue further down, which would pass without checking
    // anything if it were empty.
    QVERIFY(catalogue->size() > 50000);
}

// Gives all designations of the best match, joined by a bar, so that a failed test can show what
// was found instead. Nothing found gives an empty string.
QString TestSkyCatalogue::first_designations(const QString &typed) const
{
    const QVector<int> found = catalogue->find(typed, 5);
    return found.isEmpty() ? QString() : catalogue->object(found.first()).designations.join(QLatin1Char('|'));
}

void TestSkyCatalogue::names_found_first_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("designation");
    const QString vega = QStringLiteral("HIP 91262");
    QTest::newRow("proper name") << "Vega" << vega;
    QTest::newRow("in capitals") << "VEGA" << vega;
    QTest::newRow("Russian") << QStringLiteral("Вега") << vega;
    QTest::newRow("Bayer") << "alf Lyr" << vega;
    QTest::newRow("Bayer without blank") << "alfLyr" << vega;
    QTest::newRow("Bayer in full") << "alpha Lyrae" << vega;
    QTest::newRow("Greek letter") << QStringLiteral("α Lyr") << vega;
    QTest::newRow("Flamsteed") << "3 Lyr" << vega;
    QTest::newRow("HIP") << "HIP 91262" << vega;
    QTest::newRow("HD") << "HD 172167" << vega;
    QTest::newRow("HD without blank") << "hd172167" << vega;
    // The two stars of a pair differ only by the digit after the Greek letter's name, so a look-up
    // that dropped it would answer both rows with the same star.
    QTest::newRow("first of a pair") << "alf1 Cen" << "HIP 71683";
    QTest::newRow("second of a pair") << "alf2 Cen" << "HIP 71681";
    QTest::newRow("second, Greek and genitive") << QStringLiteral("α2 Centauri") << "HIP 71681";
    QTest::newRow("pole star") << "Polaris" << "HIP 11767";
    QTest::newRow("Russian pole star") << QStringLiteral("Полярная") << "HIP 11767";
    QTest::newRow("Messier") << "M 31" << "NGC 224";
    QTest::newRow("Messier without blank") << "M31" << "NGC 224";
    QTest::newRow("Messier in lower case") << "m31" << "NGC 224";
    // "M3" is also the beginning of "M31": the whole designation has to win over longer ones that
    // start alike.
    QTest::newRow("M3, not M31") << "M3" << "NGC 5272";
    QTest::newRow("NGC") << "NGC 224" << "NGC 224";
    QTest::newRow("NGC without blank") << "NGC224" << "NGC 224";
    QTest::newRow("NGC 2346, not NGC 23460") << "NGC 2346" << "NGC 2346";
    QTest::newRow("IC") << "IC 434" << "IC 434";
    QTest::newRow("common name") << "Andromeda Galaxy" << "NGC 224";
    QTest::newRow("Russian common name") << QStringLiteral("Галактика Андромеды") << "NGC 224";
    QTest::newRow("Messier without NGC") << "M 45" << "M 45";
}

// The designation typed, or the name, answers first.
void TestSkyCatalogue::names_found_first()
{
    QFETCH(QString, typed);
    QFETCH(QString, designation);
    const QString found = first_designations(typed);
    // Splitting an empty string still gives one empty part, so first() has something to return
    // when nothing was found, and the row fails on the comparison.
    QVERIFY2(found.split(QLatin1Char('|')).first() == designation, qPrintable(found));
}

// Every proper or common name in the package's lists finds an object of that
// name first, unless it is also written as a designation ("χ Persei", the
// double cluster, is the star chi Per too): the designation comes first.
void TestSkyCatalogue::every_proper_name_finds_its_object()
{
    int names = 0;
    QStringList wrong;
    for (int i = 0; i < catalogue->size(); ++i) {
        const ZOR_catalogue_object object = catalogue->object(i);
        for (const QString &name : object.names + object.russian_names) {
            ++names;
            // With a limit of one, only the top answer counts: the right object in second place is
            // a failure.
            const QVector<int> found = catalogue->find(name, 1);
            if (found.isEmpty()) {
                wrong << name;
                continue;
            }
            const ZOR_catalogue_object first = catalogue->object(found.first());
            // Both texts go through search_key, so they are compared in the catalogue's own search
            // form and not letter by letter as written.
            bool designation = false;
            for (const QString &written : first.designations)
                designation = designation || catalogue->search_key(written) == catalogue->search_key(name);
            // Another object than i is accepted if it bears the same name, since two objects may
            // share one and only one of them can come first.
            const bool right = found.first() == i || first.names.contains(name, Qt::CaseInsensitive)
                               || first.russian_names.contains(name, Qt::CaseInsensitive) || designation;
            if (!right)
                wrong << name;
        }
    }
    // Without this count, a catalogue that had lost its names would pass with an empty list of
    // wrong ones.
    QVERIFY(names > 1000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QStringLiteral(", "))));
}

void TestSkyCatalogue::nothing_found_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("misspelt") << "Vegga";
    QTest::newRow("no such number") << "NGC 99999";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks and punctuation") << " -. ,";
    QTest::newRow("control characters") << QStringLiteral("\x01\x02\x1b[2J");
    // fromUtf8 puts replacement characters in place of the bad bytes, so the look-up gets those
    // and not the bytes themselves.
    QTest::newRow("invalid UTF-8") << QString::fromUtf8("\xff\xfe\xc3");
    QTest::newRow("10 000 characters") << QString(10000, QLatin1Char('v'));
}

void TestSkyCatalogue::nothing_found()
{
    QFETCH(QString, typed);
    QVERIFY(catalogue->find(typed).isEmpty());
}

void TestSkyCatalogue::damaged_file_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "not a sky catalogue (line 1)";
    QTest::newRow("another file") << QByteArray("# Autumn targets\n 00 42 44.3 : +41 16 09 # M 31\n")
                                  << "not a sky catalogue (line 1)";
    QTest::newRow("header alone") << QByteArray(catalogue_header) + '\n' << "no objects";
    QTest::newRow("cut in a line") << QByteArray(catalogue_header) + "\n*\t279.23470\t38.7" << "damaged at line 2";
    QTest::newRow("R.A. out of range") << QByteArray(catalogue_header) + "\n*\t400\t38\t1.00\tHIP 1\t\t\n"
                                       << "damaged at line 2";
    // Number parsers commonly accept these words, and any comparison with a NaN is false, so a
    // check that only asks whether a value is too small or too large would let it through.
    for (const char *value : {"nan", "inf", "-inf", "NaN"}) {
        const QByteArray v(value);
        QTest::newRow(("R.A. " + v).constData()) << QByteArray(catalogue_header) + "\n*\t" + v + "\t38\t1.00\tHIP 1\t\t\n"
                                                 << "damaged at line 2";
        QTest::newRow(("Decl. " + v).constData()) << QByteArray(catalogue_header) + "\n*\t10\t" + v + "\t1.00\tHIP 1\t\t\n"
                                                  << "damaged at line 2";
        QTest::newRow(("magnitude " + v).constData())
            << QByteArray(catalogue_header) + "\n*\t10\t38\t" + v + "\tHIP 1\t\t\n" << "damaged at line 2";
    }
    QTest::newRow("a genitive after the objects")
        << QByteArray(catalogue_header) + "\n=\tLyrae\tLyr\n*\t10\t38\t1.00\tHIP 1\t\t\n=\tAndromedae\tAnd\n"
        << "a genitive after the objects at line 4";
}

// Reported, and nothing made of it.
void TestSkyCatalogue::damaged_file()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!ZOR_sky_catalogue::parsed(bytes, &error));
    QCOMPARE(error, reason);
}

void TestSkyCatalogue::stars_near_a_place_data()
{
    QTest::addColumn<double>("ra");
    QTest::addColumn<double>("decl");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("brightest");
    QTest::addColumn<double>("faintest");
    QTest::newRow("around Vega") << 279.2347 << 38.7837 << 10.0 << 5.0 << 7.0;
    // The centre is only 0.74 degrees from the pole, so the field takes in every right ascension.
    // A search confined to a band of right ascension around the centre would miss stars here.
    QTest::newRow("around Polaris") << 37.9546 << 89.2641 << 10.0 << 5.0 << 7.0;
    QTest::newRow("a small field") << 83.8221 << -5.3911 << 1.0 << 0.0 << 8.0;
}

// Nearest first, within the radius and the magnitudes, and every such star.
void TestSkyCatalogue::stars_near_a_place()
{
    QFETCH(double, ra);
    QFETCH(double, decl);
    QFETCH(double, radius);
    QFETCH(double, brightest);
    QFETCH(double, faintest);
    const QVector<ZOR_sky_catalogue::Near> near = catalogue->stars_near(ra, decl, radius, brightest, faintest);
    // An empty answer would pass the check of the order below without testing it.
    QVERIFY(!near.isEmpty());
    QSet<int> listed;
    double last = 0;
    for (const ZOR_sky_catalogue::Near &star : near) {
        QVERIFY(star.distance_degrees >= last);
        last = star.distance_degrees;
        listed.insert(star.index);
    }
    // Against the distances worked out here, with vectors, over the whole catalogue.
    const auto unit = [](double ra_degrees, double decl_degrees) {
        const double a = ra_degrees * M_PI / 180;
        const double d = decl_degrees * M_PI / 180;
        return std::array<double, 3>{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    };
    const std::array<double, 3> centre = unit(ra, decl);
    for (int i = 0; i < catalogue->size(); ++i) {
        const ZOR_catalogue_object object = catalogue->object(i);
        const std::array<double, 3> here = unit(object.ra_degrees, object.decl_degrees);
        // The angle comes from the straight line between two points on the unit sphere: a chord of
        // 0.1743 gives 2 * asin(0.0872), or 10 degrees. This stays accurate for small angles,
        // where the arc cosine of a dot product loses digits.
        const double chord = std::hypot(here[0] - centre[0], here[1] - centre[1], here[2] - centre[2]);
        const double distance = 2 * std::asin(chord / 2) * 180 / M_PI;
        // Stars within 1e-4 degrees (0.36 arcseconds) of the radius are neither demanded nor
        // forbidden, as rounding may put them on either side. The magnitude is optional, so it is
        // tested before it is read.
        const bool wanted = object.kind == QLatin1String("*") && object.magnitude && *object.magnitude >= brightest
                            && *object.magnitude <= faintest && distance <= radius - 1e-4;
        const bool outside = distance > radius + 1e-4;
        if (wanted)
            QVERIFY2(listed.contains(i), qPrintable(object.designations.first()));
        if (outside || object.kind != QLatin1String("*"))
            QVERIFY2(!listed.contains(i), qPrintable(object.designations.first()));
    }
}

void TestSkyCatalogue::stars_in_reach_of_the_telescope_data()
{
    QTest::addColumn<double>("z_of_centre");
    // A field centred on the meridian at this zenith distance, south of the zenith.
    QTest::newRow("around the zenith: the blind spot cut out") << 0.0;
    QTest::newRow("well inside the zone: all of it") << 40.0;
    QTest::newRow("at the zone's low edge: the part above it") << 80.0;
}

// Of the stars near a place, those the telescope can take now, with their Z.
void TestSkyCatalogue::stars_in_reach_of_the_telescope()
{
    QFETCH(double, z_of_centre);
    // Sidereal time is in seconds, 240 to a degree: 6 hours are 21600 s, which puts the centre at
    // a right ascension of 90 degrees, on the meridian. There the zenith distance is the latitude
    // less the declination, hence the declination below.
    const double sidereal = 6 * 3600;
    const double ra = sidereal / 240;
    const double decl = site_latitude_degrees() - z_of_centre;
    // Both searches must get the same place, radius and magnitudes, because the second list is
    // checked as a subset of the first.
    const QVector<ZOR_sky_catalogue::Near> near = catalogue->stars_near(ra, decl, 8, 3, 7);
    const QVector<ZOR_star_in_reach> reachable = stars_in_reach(*catalogue, ra, decl, 8, 3, 7, sidereal);
    QVERIFY(!reachable.isEmpty());
    QSet<int> kept;
    double last = 0;
    for (const ZOR_star_in_reach &star : reachable) {
        QVERIFY(star.z_degrees > zone_inner_degrees && star.z_degrees < zone_outer_degrees);
        QVERIFY(star.distance_degrees >= last);
        last = star.distance_degrees;
        kept.insert(star.index);
    }
    // What was left out lies outside the zone; what lies inside was kept.
    int left_out = 0;
    for (const ZOR_sky_catalogue::Near &star : near) {
        if (kept.contains(star.index))
            continue;
        ++left_out;
        const ZOR_catalogue_object object = catalogue->object(star.index);
        // The coordinates go in as seconds of time and arcseconds, and the zenith distance comes
        // back in arcseconds. The small margin below allows for rounding at the zone's edges.
        const double z = horizontal_coords_at(object.ra_degrees * 240, object.decl_degrees * 3600, sidereal).z_arcsec / 3600;
        QVERIFY2(z <= zone_inner_degrees + 1e-6 || z >= zone_outer_degrees - 1e-6, qPrintable(QString::number(z)));
    }
    // With a radius of 8 degrees the fields span zenith distances of 0 to 8, 32 to 48 and 72 to 88
    // degrees. Only the middle one lies wholly inside the zone, so stars must be left out in the
    // other two and none in that one.
    QCOMPARE(left_out > 0, z_of_centre != 40.0);
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSkyCatalogue)
#include "test_sky_catalogue.moc"
