/*
 * Checks how ZOR_object stores its four texts, parses the coordinates and passes its shorter
 * set_object() forms on to the longer ones. The forwarding tests call through a base reference to
 * a recorder that overrides one form and logs the arguments, so the log shows which override was
 * reached and with which defaults filled in. The tests share the global local_sidereal_time, which
 * init() puts back before each of them, and one test also changes the default QLocale of the whole
 * process.
 */
#include "astro/angles.h"
#include "astro/zor_object.h"

#include "recording_target.h"

#include <QtTest>

namespace {

// Overrides only the three-text form.
class ThreeTextRecorder : public ZOR_object
{
public:
    using ZOR_object::set_object;
    // Without the using declaration above, this override would hide the other forms of
    // set_object() in the class. It does not call the base, so the base fields stay empty.
    void set_object(QString name, QString ra, QString dec) override
    {
        calls << QStringList{name, ra, dec};
    }
    QList<QStringList> calls;
};

} // namespace

class TestZorObject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void new_record_is_empty_and_invalid();
    void four_texts_are_stored_and_parsed();
    void shorter_forms_fill_name_and_epoch_data();
    void shorter_forms_fill_name_and_epoch();
    void shorter_forms_reach_derived_four_text_form();
    void two_text_form_reaches_derived_three_text_form();
    void horizontal_position_follows_sidereal_time();
    void construction_restores_c_locale();
    void deleted_through_base_pointer();
};

void TestZorObject::init()
{
    // With a negative time set_object() leaves a_arcsec and z_arcsec at 0, so a test that needs a
    // position must set a time of its own first.
    local_sidereal_time = -1.0;
}

void TestZorObject::new_record_is_empty_and_invalid()
{
    const ZOR_object record;
    QVERIFY(record.invalid);
    QCOMPARE(record.a_arcsec, 0.0);
    QCOMPARE(record.z_arcsec, 0.0);
    QCOMPARE(record.ra_sec, 0.0);
    QCOMPARE(record.decl_arcsec, 0.0);
    QCOMPARE(record.sky_x, 0);
    QCOMPARE(record.sky_y, 0);
    QVERIFY(record.name.isEmpty());
    QVERIFY(record.ra_str.isEmpty());
    QVERIFY(record.decl_str.isEmpty());
    QVERIFY(record.epoch_str.isEmpty());
}

void TestZorObject::four_texts_are_stored_and_parsed()
{
    ZOR_object record;
    // The spaces around the name and after the epoch must survive: the texts are kept as typed,
    // not trimmed.
    record.set_object(QStringLiteral(" M 31 "), QStringLiteral("12:34:56.7"),
                      QStringLiteral("-00:30:00"), QStringLiteral("J2000 "));
    QCOMPARE(record.name, QStringLiteral(" M 31 "));
    QCOMPARE(record.ra_str, QStringLiteral("12:34:56.7"));
    QCOMPARE(record.decl_str, QStringLiteral("-00:30:00"));
    QCOMPARE(record.epoch_str, QStringLiteral("J2000 "));
    // 12 * 3600 + 34 * 60 + 56.7 = 45296.7 seconds.
    QCOMPARE(record.ra_sec, 45296.7);
    // The sign has to come from the text, since "-00" as a number is just 0: -(30 * 60) = -1800.
    QCOMPARE(record.decl_arcsec, -1800.0);
    // Whether the record now holds a usable target is the caller's decision.
    QVERIFY(record.invalid);
}

void TestZorObject::shorter_forms_fill_name_and_epoch_data()
{
    QTest::addColumn<bool>("with_name");
    QTest::addColumn<QString>("name");
    QTest::newRow("two texts") << false << "Unknown";
    QTest::newRow("three texts") << true << "Vega";
}

void TestZorObject::shorter_forms_fill_name_and_epoch()
{
    QFETCH(bool, with_name);
    QFETCH(QString, name);
    ZOR_object record;
    if (with_name)
        record.set_object(name, QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"));
    else
        record.set_object(QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"));
    QCOMPARE(record.name, name);
    QCOMPARE(record.epoch_str, QStringLiteral("2000.0"));
    QCOMPARE(record.ra_str, QStringLiteral("18:36:56.3"));
    QCOMPARE(record.decl_arcsec, 38 * 3600.0 + 47 * 60 + 1);
}

void TestZorObject::shorter_forms_reach_derived_four_text_form()
{
    RecordingTarget recorder;
    ZOR_object &base = recorder;
    // Calls through the base reference find the shorter forms whatever the derived class hides,
    // and the virtual call then leads back to the recorder.
    base.set_object(QStringLiteral("1"), QStringLiteral("2"));
    base.set_object(QStringLiteral("n"), QStringLiteral("3"), QStringLiteral("4"));
    QCOMPARE(recorder.calls.size(), 2);
    QCOMPARE(recorder.calls.at(0), (QStringList{"Unknown", "1", "2", "2000.0"}));
    QCOMPARE(recorder.calls.at(1), (QStringList{"n", "3", "4", "2000.0"}));
    QVERIFY(recorder.name.isEmpty());
}

// The two-text form adds only the name and hands over to the three-text form, which is why the
// logged call has no epoch yet.
void TestZorObject::two_text_form_reaches_derived_three_text_form()
{
    ThreeTextRecorder recorder;
    ZOR_object &base = recorder;
    base.set_object(QStringLiteral("5"), QStringLiteral("6"));
    QCOMPARE(recorder.calls, (QList<QStringList>{{"Unknown", "5", "6"}}));
    QVERIFY(recorder.ra_str.isEmpty());
}

void TestZorObject::horizontal_position_follows_sidereal_time()
{
    ZOR_object record;
    record.set_object(QStringLiteral("x"), QStringLiteral("02:20:00"), QStringLiteral("+00:00:00"),
                      QStringLiteral("2000.0"));
    QCOMPARE(record.a_arcsec, 0.0);
    QCOMPARE(record.z_arcsec, 0.0);

    // The same call that left both values at 0 above has to give a position once this time is set.
    local_sidereal_time = 30000;
    record.set_object(QStringLiteral("x"), QStringLiteral("02:20:00"), QStringLiteral("+00:00:00"),
                      QStringLiteral("2000.0"));
    // R.A. 8400 s at sidereal time 30000 s: hour angle +6h, due west on the horizon.
    QVERIFY2(qAbs(record.a_arcsec - 324000) < 0.1, qPrintable(QString::number(record.a_arcsec)));
    // Both angles are 90 * 3600 = 324000 arcseconds. A zenith distance of 90 degrees is the
    // horizon, and west is 90 degrees because the azimuth runs from south through west. A target
    // on the celestial equator sets due west at any latitude short of the poles, so the numbers do
    // not depend on the site.
    QVERIFY2(qAbs(record.z_arcsec - 324000) < 0.1, qPrintable(QString::number(record.z_arcsec)));
}

void TestZorObject::construction_restores_c_locale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Shows that the German default is really in force, so the change seen below can only come
    // from the constructor.
    QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
    const ZOR_object record;
    QCOMPARE(QLocale().language(), QLocale::C);
    // The C locale puts no separator between thousands; an English one would give "1,234.5".
    QCOMPARE(QLocale().toString(1234.5), QStringLiteral("1234.5"));
}

void TestZorObject::deleted_through_base_pointer()
{
    // A derived record's own members must go with it when deleted as a ZOR_object.
    struct Counted : ZOR_object {
        explicit Counted(int &count) : count(count) {}
        // Runs on delete through the base pointer only because the base destructor is virtual. The
        // count is a reference, so it can still be read when the record is gone.
        ~Counted() override { ++count; }
        int &count;
    };
    int destroyed = 0;
    ZOR_object *record = new Counted(destroyed);
    delete record;
    QCOMPARE(destroyed, 1);
}

QTEST_APPLESS_MAIN(TestZorObject)
#include "test_zor_object.moc"
