#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/site.h"
#include "astro/zor_object.h"
#include "list/line_text.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "base/wall_clock.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"
#include "sky/zor_find.h"
#include "main_window_driver.h"
#include "recording_target.h"
#include "test_files.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

// The find window over the committed catalogue: typing, choosing, handing a
// target to the form and to the list, stars near the telescope, a damaged
// catalogue, the other language.
class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typed_name_to_form_as_a_list_line();
    void inserted_line_reads_back();
    void stars_near_the_telescope();
    void answer_by_the_telescope_clock();
    void damaged_catalogue_data();
    void damaged_catalogue();
    void russian();

private:
    void type(const QString &text);
    // Needs a row that exists, because QListWidget::item returns null for any other and the text
    // is read straight from it.
    QString shown(int row) const { return child_named<QListWidget>(find.get(), "find_results")->item(row)->text(); }

    // Plain pointers, deleted by cleanup. Members are destroyed in reverse order of declaration,
    // so the window goes before the list and sky, and those before the records and telescope they
    // were built over.
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    ZOR_telescope_clock telescope_clock;
    RecordingTarget form;
    std::unique_ptr<ListAndSky> joined;
    std::unique_ptr<ZOR_find> find;
    QTemporaryDir dir;
};

void TestFind::init()
{
    joined.reset(new ListAndSky(objects, telescope));
    joined->list()->set_target(&form);
    // The recorder and the clock are members and keep their contents between the calls of init, so
    // both are emptied here; the tests count on finding just their own calls.
    form.calls.clear();
    telescope_clock.forget();
    find.reset(new ZOR_find(nullptr, &form, joined->list(), &telescope, &telescope_clock));
    find->set_catalogue_path(QStringLiteral(ZOR_RUNTIME_DIR "/zor_catalogue.tsv"));
}

void TestFind::cleanup()
{
    // Taken down in the reverse order of building: the window was given a pointer to the joined
    // list, and that list and sky stand over the records freed last.
    find.reset();
    joined.reset();
    set_wall_clock({});
    qDeleteAll(objects);
    objects.clear();
}

void TestFind::type(const QString &text)
{
    auto *edit = child_named<QLineEdit>(find.get(), "find_name_edt");
    // Clearing first makes the text replace what an earlier call typed. The keys then go in one by
    // one, so the edit changes after every letter as it does for a user.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// "To Form" puts what choosing a list line of the same target puts.
void TestFind::typed_name_to_form_as_a_list_line()
{
    find->show();
    type(QStringLiteral("Vega"));
    QVERIFY(shown(0).startsWith(QStringLiteral("Vega (HIP 91262)")));
    QVERIFY2(child_named<QLabel>(find.get(), "find_details_lab")->text().contains(QStringLiteral("alf Lyr")),
             qPrintable(child_named<QLabel>(find.get(), "find_details_lab")->text()));
    QTest::mouseClick(child_named<QPushButton>(find.get(), "find_to_form_btn"), Qt::LeftButton);
    QCOMPARE(form.calls.size(), 1);
    const QStringList by_find = form.calls.takeFirst();
    QCOMPARE(by_find.first(), QStringLiteral("Vega"));
    QCOMPARE(by_find.last(), QStringLiteral("2000.0"));

    // The same target as a list line, chosen in the list.
    joined->list()->insert_object(0, by_find.at(0), by_find.at(1), by_find.at(2), by_find.at(3));
    joined->list()->choose_line(0);
    QCOMPARE(form.calls.size(), 1);
    QCOMPARE(form.calls.first(), by_find);
    // With colons, as a record read from a list holds them; the package's
    // own place of Vega (279.2347°, +38.7837°).
    QCOMPARE(by_find.at(1), QStringLiteral("18:36:56.33"));
    QCOMPARE(by_find.at(2), QStringLiteral("+38:47:01.3"));
}

// "Insert to List" adds a line after the current one that reads back to the
// catalogue's place, and the list counts as edited.
void TestFind::inserted_line_reads_back()
{
    QVERIFY(read_and_wait(joined->list(), write_test_file(dir, QStringLiteral("two.lst"),
                                                           " 01 00 00 : +10 00 00 ; 2000.0 # One\n"
                                                           " 02 00 00 : +20 00 00 ; 2000.0 # Two\n")));
    joined->list()->select_line(0);
    auto *lines = child_named<QListWidget>(joined->list(), "zor_obj_lst");
    lines->setCurrentRow(0);
    find->show();
    type(QStringLiteral("M 31"));
    QTest::mouseClick(child_named<QPushButton>(find.get(), "find_insert_btn"), Qt::LeftButton);
    const ZOR_target_list *targets = joined->list()->target_list();
    QCOMPARE(targets->count(), 3);
    QVERIFY(targets->has_unsaved_edits());
    // At the package's place of M 31 (10.68470°, +41.26875°) at once, not
    // only once saved and read back.
    QVERIFY(!targets->record(1)->invalid);
    QVERIFY(std::fabs(targets->record(1)->ra_sec - 10.68470 * 240) < 0.01);
    QVERIFY(std::fabs(targets->record(1)->decl_arcsec - 41.26875 * 3600) < 0.1);
    QCOMPARE(targets->line(1)->text(), QStringLiteral(" 00 42 44.33 : +41 16 07.5 ; 2000.0 # Andromeda Galaxy"));
    const QString path = dir.filePath(QStringLiteral("saved.lst"));
    QVERIFY(save_and_wait(joined->list(), path));
    joined->list()->on_zor_clr_lst_btn_clicked();
    QVERIFY(read_and_wait(joined->list(), path));
    const ZOR_object *inserted = targets->record(1);
    QVERIFY(!inserted->invalid);
    QCOMPARE(inserted->name, QStringLiteral("Andromeda Galaxy"));
    QVERIFY(std::fabs(inserted->ra_sec - 10.68470 * 240) < 0.01);
    QVERIFY(std::fabs(inserted->decl_arcsec - 41.26875 * 3600) < 0.1);
}

// Around the telescope while the link reports it: stars in the zone, nearest first.
void TestFind::stars_near_the_telescope()
{
    // 18.6 h is 66960 s and the telescope's R.A. is 67016.3 s, so it points less than a minute of
    // time east of the meridian.
    local_sidereal_time = 18.6 * 3600;
    telescope.ra_sec = 279.2347 * 240;
    telescope.decl_arcsec = 38.7837 * 3600;
    find->telescope_moved(true);
    find->show();
    child_named<QRadioButton>(find.get(), "find_near_rb")->setChecked(true);
    const QVector<int> listed = find->listed();
    QVERIFY(!listed.isEmpty());
    QVERIFY(!shown(0).startsWith(QStringLiteral("Vega")));   // magnitude 0: outside 5 to 7
    // Each line as the defaults ask (5 to 7 m, 10°), in the zone, nearest first.
    QString error;
    // The catalogue is read a second time because a row's text is matched here only for distance
    // and Z; the magnitude comes from the object whose index listed() gives.
    const std::optional<ZOR_sky_catalogue> catalogue =
        ZOR_sky_catalogue::read(QStringLiteral(ZOR_RUNTIME_DIR "/zor_catalogue.tsv"), &error);
    const QRegularExpression figures(QStringLiteral(", ([0-9.]+)° away, Z = ([0-9.]+)°$"));
    double last_distance = 0;
    for (int row = 0; row < listed.size(); ++row) {
        const QRegularExpressionMatch match = figures.match(shown(row));
        QVERIFY2(match.hasMatch(), qPrintable(shown(row)));
        const double distance = match.captured(1).toDouble();
        const double z = match.captured(2).toDouble();
        // Rows must not come closer again as the list goes down. The extra 0.05 here and in the
        // zone check leaves room for figures rounded to a tenth of a degree.
        QVERIFY(distance >= last_distance && distance <= 10.05);
        QVERIFY(z >= zone_inner_arcsec / 3600 - 0.05 && z <= zone_outer_arcsec / 3600 + 0.05);
        const std::optional<double> magnitude = catalogue->object(listed.at(row)).magnitude;
        QVERIFY(magnitude && *magnitude >= 5 && *magnitude <= 7);
        last_distance = distance;
    }
}

// A telescope whose sidereal clock is 6 h off the computer's: the visibility
// answer is the planner's by the telescope's clock, as in the other windows.
void TestFind::answer_by_the_telescope_clock()
{
    const double now = 1797543000;
    set_wall_clock([now] { return now; });
    // Six hours are added and the sum is wrapped into one day: 80000 s would become 101600 and
    // then 15200.
    telescope_clock.reported(now, std::fmod(apparent_sidereal_time_at_instant(now) + 6 * 3600, seconds_per_day));
    find->show();
    type(QStringLiteral("Vega"));
    const QString answer = child_named<QLabel>(find.get(), "find_details_lab")->text().split(QLatin1Char('\n')).last();
    QVERIFY(!find->listed().isEmpty());
    QString error;
    // The catalogue is a temporary that ends with this statement, so the object is kept as a copy.
    const ZOR_catalogue_object vega =
        ZOR_sky_catalogue::read(QStringLiteral(ZOR_RUNTIME_DIR "/zor_catalogue.tsv"), &error)->object(find->listed().first());
    const double ra_sec = vega.ra_degrees * 240;
    const double decl_arcsec = vega.decl_degrees * 3600;
    QCOMPARE(answer, visibility_answer(ra_sec, decl_arcsec, 2000.0, now, ZOR_planner_clock(&telescope_clock)));
    // Shows that the two clocks really give different answers; without it the comparison above
    // could hold even if the window used the computer's clock.
    QVERIFY(answer != visibility_answer(ra_sec, decl_arcsec, 2000.0, now));
}

void TestFind::damaged_catalogue_data()
{
    // The last two rows differ in the header's final digit, and the truncated one stops inside its
    // first record.
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("wrong header") << QByteArray("ZOR_Obj_List sky catalogue 0\n");
    QTest::newRow("truncated") << QByteArray("ZOR_Obj_List sky catalogue 1\n*\t279.2");
}

// Said in the window, on standard error and to the status bar; nothing else breaks.
void TestFind::damaged_catalogue()
{
    QFETCH(QByteArray, contents);
    const QString path = write_test_file(dir, QStringLiteral("catalogue.tsv"), contents);
    find->set_catalogue_path(path);
    // The spy is attached before show, and the count is read right after it, so the failure has to
    // be signalled while the window is being shown.
    QSignalSpy failed(find.get(), &ZOR_find::catalogue_failed);
    find->show();
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().startsWith(QStringLiteral("Cannot read the sky catalogue ") + path));
    type(QStringLiteral("Vega"));
    QVERIFY(find->listed().isEmpty());
    QVERIFY(!child_named<QPushButton>(find.get(), "find_to_form_btn")->isEnabled());
}

void TestFind::russian()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List_ru_RU.qm")));
    QCoreApplication::installTranslator(&translator);
    find->retranslateUi();
    QCOMPARE(find->windowTitle(), QStringLiteral("Поиск ZOR"));
    QCOMPARE(child_named<QPushButton>(find.get(), "find_to_form_btn")->text(), QStringLiteral("В форму"));
    // Removing the translator and setting the texts again checks the way back to English, and
    // leaves the application untranslated for whatever runs next.
    QCoreApplication::removeTranslator(&translator);
    find->retranslateUi();
    QCOMPARE(find->windowTitle(), QStringLiteral("ZOR Find"));
}

QTEST_MAIN(TestFind)
#include "test_find.moc"
