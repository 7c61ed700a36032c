/*
 * Feeds small hand-written JSON sources to converted_catalogue and checks the tab-separated text
 * that comes back, line by line. One shared fixture supplies the input, and its records are chosen
 * so that some must be merged, some dropped and some left with empty fields. The damage tests cut
 * one source of a copy in half and expect empty output with an error naming the file. QtTest fills
 * a test's table from the slot of the same name ending in _data before it runs the rows. The Bayer
 * letter conversion is also tested by itself.
 */
#include "astro/catalogue_conversion.h"
#include "astro/sky_catalogue.h"

#include <QtTest>

namespace {

// A few records in the package's own layout.
ZOR_catalogue_sources fixture()
{
    ZOR_catalogue_sources sources;
    // Longitudes run below zero here, and the converter adds 360 to those: -80.7653 must come out
    // as 279.23470. HIP 3 has no entry among the names, so its line keeps the HIP number as sole
    // designation.
    sources.bright_stars = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":91262,"properties":{"mag":0.03,"bv":"-0.001"},"geometry":{"type":"Point","coordinates":[-80.7653,38.7837]}},
        {"type":"Feature","id":71683,"properties":{"mag":-0.01,"bv":"0.7"},"geometry":{"type":"Point","coordinates":[-140.0993,-60.8340]}},
        {"type":"Feature","id":71681,"properties":{"mag":1.35,"bv":"0.9"},"geometry":{"type":"Point","coordinates":[-140.1047,-60.8375]}},
        {"type":"Feature","id":3,"properties":{"mag":6.61,"bv":"-0.019"},"geometry":{"type":"Point","coordinates":[0.005,38.8593]}}]})";
    // Both stars are faint; 70890 is kept because the names list knows it, while 99999, at 12.5
    // and without a name, must be missing from the result.
    sources.all_stars = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":70890,"properties":{"mag":11.01,"bv":"1.8"},"geometry":{"type":"Point","coordinates":[-142.8198,-62.6794]}},
        {"type":"Feature","id":99999,"properties":{"mag":12.5,"bv":"1.0"},"geometry":{"type":"Point","coordinates":[10,10]}}]})";
    // Keyed by Hipparcos number. Fields may be filled, empty, null or absent, and the last three
    // must all leave no trace: Proxima, with null letters and constellation, ends up with its HIP
    // number alone.
    sources.star_names = R"({
        "91262":{"name":"Vega","bayer":"α","flam":"3","var":"","gl":"GJ 721","hd":"HD 172167","hip":"HIP 91262","ru":"Вега","c":"Lyr","desig":"α"},
        "71683":{"name":"Rigil Kentaurus","bayer":"α1","flam":"","var":"","gl":"","hd":"HD 128620","c":"Cen","ru":"Ригиль Кентаурус"},
        "71681":{"name":"Toliman","bayer":"α2","flam":"","var":"","gl":"","hd":"HD 128621","c":"Cen"},
        "70890":{"name":"Proxima","bayer":null,"flam":null,"c":null,"ru":"Проксима","hip":"HIP 70890"}})";
    // Magnitudes are strings in this source. The "999" of IC 434 must become an empty field, and
    // PGC 17223, which has no common name, must not appear at all.
    sources.deep_sky = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":"NGC 224","properties":{"desig":"M 31","type":"s","mag":"3.44"},"geometry":{"type":"Point","coordinates":[10.6847,41.26875]}},
        {"type":"Feature","id":"IC 434","properties":{"desig":"IC 434","type":"en","mag":"999"},"geometry":{"type":"Point","coordinates":[85.2417,-2.4583]}},
        {"type":"Feature","id":"PGC 17223","properties":{"desig":"PGC 17223","type":"s","mag":"12"},"geometry":{"type":"Point","coordinates":[80,-69]}},
        {"type":"Feature","id":"Cr 399","properties":{"desig":"Cr 399","type":"oc","mag":"3.6"},"geometry":{"type":"Point","coordinates":[-68.75,20.1833]}}]})";
    sources.deep_sky_names = R"({
        "NGC 224":{"name":"Andromeda Galaxy","ru":"Галактика Андромеды"},
        "Cr 399":{"name":"Coathanger","ru":"Вешалка"}})";
    // M31 points to NGC 224 and is merged into that object, adding "M 31" and "Andromeda";
    // position and magnitude stay those of the deep-sky list, 10.6847 and 3.44 rather than 10.6751
    // and 3.4. M45 has an empty desig and so gets a line of its own.
    sources.messier = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":"M31","properties":{"name":"M31","desig":"NGC 224","alt":"Andromeda","type":"s","mag":3.4},"geometry":{"type":"Point","coordinates":[10.6751,41.2667]}},
        {"type":"Feature","id":"M45","properties":{"name":"M45","desig":"","alt":"Pleiades","type":"oc","mag":1.6},"geometry":{"type":"Point","coordinates":[56.75,24.1167]}}]})";
    sources.constellations = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":"Lyr","properties":{"name":"Lyra","desig":"Lyr","gen":"Lyrae"}},
        {"type":"Feature","id":"Cen","properties":{"name":"Centaurus","desig":"Cen","gen":"Centauri"}}]})";
    return sources;
}

} // namespace

class TestCatalogueConversion : public QObject
{
    Q_OBJECT

private slots:
    void records_of_a_small_fixture();
    void same_bytes_twice();
    void damaged_source_data();
    void damaged_source();
    void bayer_letters_data();
    void bayer_letters();
};

void TestCatalogueConversion::records_of_a_small_fixture()
{
    QString error;
    // The output ends with a line break, so the split leaves an empty last element, matched by the
    // QString() that closes the expected list.
    const QStringList lines = QString::fromUtf8(converted_catalogue(fixture(), &error)).split(QLatin1Char('\n'));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList expected = {
        QLatin1String(catalogue_header),
        // The genitives by abbreviation.
        "=\tCentauri\tCen",
        "=\tLyrae\tLyr",
        // In Hipparcos order; R.A. from the package's longitude, 0 to 360.
        "*\t0.00500\t38.85930\t6.61\tHIP 3\t\t",
        // Beyond magnitude 8, but named.
        QStringLiteral("*\t217.18020\t-62.67940\t11.01\tHIP 70890\tProxima\tПроксима"),
        "*\t219.89530\t-60.83750\t1.35\tHIP 71681|HD 128621|alf2 Cen\tToliman\t",
        QStringLiteral("*\t219.90070\t-60.83400\t-0.01\tHIP 71683|HD 128620|alf1 Cen\tRigil Kentaurus\tРигиль Кентаурус"),
        QStringLiteral("*\t279.23470\t38.78370\t0.03\tHIP 91262|HD 172167|alf Lyr|3 Lyr|GJ 721\tVega\tВега"),
        // Then by designation: a common name brings in what no catalogue number does.
        QStringLiteral("oc\t291.25000\t20.18330\t3.60\tCr 399\tCoathanger\tВешалка"),
        "en\t85.24170\t-2.45830\t\tIC 434\t\t",
        // Messier without an NGC number, from the Messier list.
        "oc\t56.75000\t24.11670\t1.60\tM 45\tPleiades\t",
        QStringLiteral("s\t10.68470\t41.26875\t3.44\tNGC 224|M 31\tAndromeda Galaxy|Andromeda\tГалактика Андромеды"),
        QString()};
    // Comparing the whole list checks order and omissions too: an extra record, such as HIP 99999,
    // fails as surely as a wrong field.
    QCOMPARE(lines, expected);
}

// Converts two separately built fixtures and compares the bytes. The check for empty output comes
// first because two failed conversions would also be equal.
void TestCatalogueConversion::same_bytes_twice()
{
    QString error;
    const QByteArray first = converted_catalogue(fixture(), &error);
    QVERIFY(!first.isEmpty());
    QCOMPARE(converted_catalogue(fixture(), &error), first);
}

void TestCatalogueConversion::damaged_source_data()
{
    // An index into the files array of damaged_source, which lists the sources in a fixed order;
    // reordering that array means renumbering these rows.
    QTest::addColumn<int>("damaged");
    QTest::addColumn<QString>("file");
    QTest::newRow("stars") << 0 << "stars.8.json";
    QTest::newRow("names") << 2 << "starnames.json";
    QTest::newRow("Messier") << 5 << "messier.json";
    QTest::newRow("constellations") << 6 << "constellations.json";
}

// A file that is not JSON names itself; nothing is made.
void TestCatalogueConversion::damaged_source()
{
    QFETCH(int, damaged);
    QFETCH(QString, file);
    ZOR_catalogue_sources sources = fixture();
    // The pointers lead into the local copy, so cutting one source leaves the others whole and the
    // next row starts from a fresh fixture.
    QByteArray *files[] = {&sources.bright_stars, &sources.all_stars,      &sources.star_names,
                           &sources.deep_sky,     &sources.deep_sky_names, &sources.messier,
                           &sources.constellations};
    // Half of the text leaves brackets unclosed, which no JSON parser accepts, though the
    // beginning still looks right.
    files[damaged]->chop(files[damaged]->size() / 2);
    QString error;
    QVERIFY(converted_catalogue(sources, &error).isEmpty());
    QVERIFY2(error.startsWith(file + QLatin1Char(':')), qPrintable(error));
}

void TestCatalogueConversion::bayer_letters_data()
{
    QTest::addColumn<QString>("greek");
    QTest::addColumn<QString>("latin");
    // The abbreviations are not simply the first letters of the English names: theta gives "tet"
    // and xi gives "ksi". A number after the letter is carried over, so "α2" gives "alf2".
    QTest::newRow("alpha") << QStringLiteral("α") << "alf";
    QTest::newRow("omega") << QStringLiteral("ω") << "ome";
    QTest::newRow("theta") << QStringLiteral("θ") << "tet";
    QTest::newRow("xi") << QStringLiteral("ξ") << "ksi";
    QTest::newRow("numbered") << QStringLiteral("α2") << "alf2";
    // Input that is not one Greek letter with an optional number gives an empty string, as the
    // last three rows require. QString compares null and empty as equal, so either passes.
    QTest::newRow("Latin letter") << QStringLiteral("b") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letter and text") << QStringLiteral("αx") << QString();
}

void TestCatalogueConversion::bayer_letters()
{
    QFETCH(QString, greek);
    QFETCH(QString, latin);
    QCOMPARE(bayer_abbreviation(greek), latin);
}

QTEST_GUILESS_MAIN(TestCatalogueConversion)
#include "test_catalogue_conversion.moc"
