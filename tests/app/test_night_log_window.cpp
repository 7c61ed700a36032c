/*
 * Runs the whole main window against a canned web service and checks what its recorder puts in the
 * night log, then how the log window shows it. The helpers press the real buttons, wait for the
 * answer and for the log's queue to empty, and stop the poll timer, so that a test alone decides
 * what happens and when. Time stands still between steps: the wall clock returns the member now,
 * which the tests move on by hand. What was logged is read back from the file through a separate
 * connection.
 */
#include "app/log_model.h"
#include "app/log_report_model.h"
#include "app/night_log.h"
#include "app/night_log_store.h"
#include "app/night_recorder.h"
#include "app/night_report.h"
#include "app/zor_log_window.h"
#include "app/zor_obj_list.h"
#include "base/version.h"
#include "base/wall_clock.h"
#include "list/zor_list.h"

#include "canned_http_server.h"
#include "main_window_driver.h"
#include "modal_box_closer.h"
#include "program_settings.h"
#include "test_files.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A target near the pole: inside the zone at every hour angle.
const QByteArray polar_place = "ra2000=02:31:49.1\ndec2000=+80:00:00\n";

} // namespace

// The night log as the program keeps it: a scripted night against a canned
// web service, the password never in the file, and the window.
class TestNightLogWindow : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase and cleanupTestCase run once for the class, init and cleanup around each test
    // function and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void scripted_night();
    void password_never_in_the_log_data();
    void password_never_in_the_log();
    void window_shows_searches_and_saves();
    void list_files_logged();
    void many_targets_leave_the_events_room();
    void events_of_a_reply_and_of_a_refused_press();

private:
    // Widgets are looked up by object name through the driver, so this works only while the driver
    // exists, not after close_program().
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    // One state request, answered; the poll timer stopped afterwards.
    void get_state(const char *mode, const QByteArray &place = QByteArray());
    // A state request the web service fails, its warning box closed.
    void fail_a_poll();
    // One command by its button, answered as given.
    void command(const char *button, const QByteArray &body);
    void fill_form(const QString &name, const QString &ra, const QString &dec);
    // Works with the program running or closed: the null window tells which.
    QVector<ZOR_log_event> logged();
    // Quits as the program does: its log written whole.
    void close_program();
    // This is the program's own log, reached through the window; it must not be called once the
    // window is gone.
    ZOR_night_log *log() const { return window->night_recorder()->log(); }

    // One folder serves the whole class, and log_path in it stays the same; init() gives each test
    // an empty log by removing the files.
    QTemporaryDir dir;
    QString log_path;
    // In seconds, as the wall clock counts; events hold the same moment times 1000.
    double now = 0;
    std::unique_ptr<CannedHttpServer> server;
    // Declared after the server and so destroyed before it: the window must not outlive the
    // service it talks to.
    std::unique_ptr<MainWindowDriver> driver;
    // Belongs to the driver. It is set to null whenever the driver goes, and logged() relies on
    // that.
    ZOR_Obj_List *window = nullptr;
};

void TestNightLogWindow::initTestCase()
{
    log_path = dir.filePath(QStringLiteral("night.sqlite"));
    // The settings must be in place before the first window is made: they send the log to a file
    // the test knows and give the password that fill_form() types.
    QVERIFY(set_up_as_program("[link]\ndefault_password=pw\n[log]\npath=" + log_path.toUtf8() + "\n"));
    // The function reads the member at each call, so a change of now is seen at once. It holds
    // this object's address and is therefore taken away in cleanupTestCase().
    set_wall_clock([this] { return now; });
    set_durations(test_durations());
}

void TestNightLogWindow::cleanupTestCase()
{
    set_durations(ZOR_durations());
    set_wall_clock({});
}

void TestNightLogWindow::init()
{
    // Done before the window is made, since the program logs its start. The journal files go too:
    // beside a new database they would belong to the old one.
    for (const char *part : {"", "-wal", "-shm"})
        QFile::remove(log_path + QLatin1String(part));
    // 21:00 local time, well inside a night, so the scripts of an hour or so stay in the night of
    // 2026-12-17.
    now = double(QDateTime(QDate(2026, 12, 17), QTime(21, 0), Qt::LocalTime).toSecsSinceEpoch());
    server.reset(new CannedHttpServer);
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestNightLogWindow::cleanup()
{
    // A test that called close_program() has no driver left.
    if (driver)
        driver->close_window();
    window = nullptr;
    // The driver goes first, so no request is under way when the server disappears.
    driver.reset();
    server.reset();
}

void TestNightLogWindow::get_state(const char *mode, const QByteArray &place)
{
    // The 4 in the answer is what the log later shows as the details of the "level" event.
    server->set_answers({CannedHttpServer::ok(state_body(4, mode, place))});
    const int before = server->requests.size();
    // On the first call, setting the host sends the request by itself; later ones need the button.
    // Only the press is logged as get_from, so a test's first state request leaves no such event.
    if (before == 0)
        driver->set_host(server->host());
    else
        QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    // A request at the server is too early a sign: the answer must also be shown, the buttons
    // usable again and the events written. Only then may the caller move the clock on.
    QVERIFY(wait_until([&] {
        return server->requests.size() > before && child<QLabel>("zor_state_lab")->text() == QLatin1String(mode)
               && child<QPushButton>("zor_slew_btn")->isEnabled() && log()->waiting_count() == 0;
    }));
    // A poll by the timer would take an answer meant for the next step and add events of its own.
    child<QTimer>("get_timer")->stop();
}

void TestNightLogWindow::fail_a_poll()
{
    server->set_answers({{500, "broken", CannedHttpServer::Kind::reply}});
    ModalBoxCloser closer;
    // Armed before the press, because the warning is modal: it would hold the test up with nobody
    // to close it.
    closer.arm();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    // The box comes only after the program has given the request up, which may take a while, hence
    // the long limit.
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    child<QTimer>("get_timer")->stop();
}

void TestNightLogWindow::command(const char *button, const QByteArray &body)
{
    server->set_answers({CannedHttpServer::ok(body)});
    const int before = server->requests.size();
    // Both counts are taken before the press, so that an answer which comes at once is not missed.
    const int written = log()->written_count();
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    QVERIFY(wait_until([&] { return server->requests.size() > before; }));
    // The event needs the outcome from the answer, so it is written later than the request
    // arrives; the empty queue shows that what belongs to it is written too.
    QVERIFY(wait_until([&] { return log()->written_count() > written && log()->waiting_count() == 0; }));
    child<QTimer>("get_timer")->stop();
}

void TestNightLogWindow::fill_form(const QString &name, const QString &ra, const QString &dec)
{
    child<QLineEdit>("zor_obj_edt")->setText(name);
    child<QLineEdit>("zor_ra_edt")->setText(ra);
    child<QLineEdit>("zor_decl_edt")->setText(dec);
    child<QLineEdit>("zor_epoch_edt")->setText(QStringLiteral("2000.0"));
    // Overwrites whatever password was there. A test that uses another one must type it after this
    // call.
    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("pw"));
}

void TestNightLogWindow::close_program()
{
    // The window is closed before it is destroyed, so the program takes its normal way out and
    // logs its stop.
    driver->close_window();
    driver.reset();
    // From here on logged() reads the file without asking the log to flush.
    window = nullptr;
}

QVector<ZOR_log_event> TestNightLogWindow::logged()
{
    // Events may still be queued while the program runs; without the flush the last ones could be
    // missing from the file.
    if (window)
        log()->flush();
    const ZOR_log_connection reader(log_path, ZOR_log_connection::Access::read);
    QVector<ZOR_log_event> events;
    // Nights are listed latest first, so each earlier one is put in front, and the result runs
    // from the oldest event to the newest.
    for (const QString &night : log_nights(reader.db()))
        events = log_events(reader.db(), log_event_ids(reader.db(), night)) + events;
    return events;
}

// Point, track for some minutes, a refused command, the link down and back,
// stop: the events in order with their fields, and the report's sums.
void TestNightLogWindow::scripted_night()
{
    // The script in local time: pointed 21:00, pointing 21:01, tracking 21:03, Deneb refused
    // 21:33, link lost 21:43 and back 21:48, stop pressed 22:08, stopped 22:09.
    get_state("Stopped");
    fill_form(QStringLiteral("Polar field"), QStringLiteral("02:31:49.1"), QStringLiteral("+80:00:00"));
    const double pointed = now;
    command("zor_slew_btn", "Pointing to Polar field at A=180.00 Z=36.35 deg\nState=Ok\n");
    now += 60;
    get_state("Pointing", polar_place);
    now += 120;
    const double tracking = now;
    get_state("Tracking", polar_place);
    now += 30 * 60;
    fill_form(QStringLiteral("Deneb"), QStringLiteral("20:41:25.9"), QStringLiteral("+45:16:49"));
    // The service refuses within a proper reply that still says "State=Ok"; the outcome must come
    // from the text of the first line.
    command("zor_send_btn", "Refused: Deneb at A=120.00 Z=85.00 deg is outside the working zone Z=5..80 deg\nState=Ok\n");
    now += 10 * 60;
    const double down = now;
    fail_a_poll();
    now += 5 * 60;
    const double back = now;
    // The mode is the same as before the failure, yet it must be logged again, since nobody knows
    // what the telescope did meanwhile.
    get_state("Tracking", polar_place);
    now += 20 * 60;
    command("zor_stop_btn", "Stopping the telescope\nState=Ok\n");
    now += 60;
    const double stopped = now;
    get_state("Stopped", polar_place);

    const QVector<ZOR_log_event> events = logged();
    QStringList kinds;
    for (const ZOR_log_event &event : events)
        kinds << event.kind + (event.kind == ZOR_log_kind::mode ? QLatin1Char(' ') + event.target
                               : event.outcome.isEmpty() ? QString()
                                                         : QLatin1Char(' ') + event.outcome);
    // The level is logged when it is first known and again after the link is back, though each
    // reply says 4; the replies between add nothing. The failed request comes before link_down,
    // and link_up before the reply that proved it.
    QCOMPARE(kinds, (QStringList{"start", "host", "level", "mode Stopped", "send_and_point accepted",
                                  "get_from accepted", "mode Pointing", "get_from accepted", "mode Tracking",
                                  "send_object refused", "get_from failed", "link_down", "link_up",
                                  "get_from accepted", "level", "mode Tracking", "stopping accepted", "get_from accepted",
                                  "mode Stopped"}));
    const auto first_of = [&](const QString &kind) {
        // The result of the search is used without a look at the end, so ask only for kinds that
        // the list above has shown to be there.
        return *std::find_if(events.cbegin(), events.cend(), [&](const ZOR_log_event &event) { return event.kind == kind; });
    };
    const ZOR_log_event point = first_of(ZOR_log_kind::send_and_point);
    QCOMPARE(point.target, QStringLiteral("Polar field"));
    // The time is that of the press, 21:00.
    QCOMPARE(point.utc_ms, qint64(pointed * 1000));
    // The text of the form goes through a conversion to arc seconds, so half a second of
    // difference is allowed around 288000.
    QVERIFY(std::fabs(*point.decl_arcsec - 80 * 3600.0) < 0.5);
    // The place in the sky is worked out by the program at the press; the form gives only the
    // equatorial coordinates.
    QVERIFY(point.z_degrees && point.a_degrees && point.airmass && point.lst_sec);
    QVERIFY(point.details.startsWith(QStringLiteral("Pointing to Polar field")));
    QCOMPARE(first_of(ZOR_log_kind::level).details, QStringLiteral("4"));
    QCOMPARE(first_of(ZOR_log_kind::host).details, server->host());
    QVERIFY(first_of(ZOR_log_kind::send_object).details.startsWith(QStringLiteral("Refused: Deneb")));
    QCOMPARE(first_of(ZOR_log_kind::link_down).utc_ms, qint64(down * 1000));
    QVERIFY(!first_of(ZOR_log_kind::link_down).details.isEmpty());
    QCOMPARE(first_of(ZOR_log_kind::link_up).utc_ms, qint64(back * 1000));
    // The start event tells which version of the program wrote the night.
    QCOMPARE(events.first().details, program_version());

    const ZOR_night_report report = night_report(events);
    QCOMPARE(report.commands_refused, 1);
    QCOMPARE(report.link_down_seconds, back - down);
    // Deneb was only refused, so it counts among the refusals but gets no row.
    QCOMPARE(report.targets.size(), 1);
    const ZOR_target_report &polar = report.targets.first();
    QCOMPARE(polar.target, QStringLiteral("Polar field"));
    QCOMPARE(polar.pointings, 1);
    QCOMPARE(*polar.first_pointed_ms, qint64(pointed * 1000));
    // From 21:03 to the lost link at 21:43 is 2400 s, and from 21:48 to the stopped telescope at
    // 22:09 is 1260 s, 3660 s in all. The five minutes without a link are left out, and the press
    // of Stop does not end the tracking yet.
    QCOMPARE(polar.tracking_seconds, (down - tracking) + (stopped - back));
    QCOMPARE(polar.tracking_in_zone_seconds, polar.tracking_seconds);

    // Stopping the program is the last event.
    close_program();
    // Read after the program has gone, so the stop event must have been written on its way out.
    const QVector<ZOR_log_event> after = logged();
    QCOMPARE(after.last().kind, ZOR_log_kind::stop);
}

void TestNightLogWindow::password_never_in_the_log_data()
{
    // Each password changes in its own way when it is put in a request: a percent sign that looks
    // like an escape, signs that divide fields, letters of several bytes, and spaces with two
    // usual encodings.
    QTest::addColumn<QString>("password");
    QTest::newRow("percent") << QStringLiteral("p%41ss%");
    QTest::newRow("ampersand and equals") << QStringLiteral("a&Cmd=Stop&b=c");
    QTest::newRow("non-ASCII") << QStringLiteral("пароль№1");
    QTest::newRow("spaces") << QStringLiteral("two words here");
}

// Logged in with it, a request failed with it, a command sent with it: the
// whole file, journal included, holds it in no form.
void TestNightLogWindow::password_never_in_the_log()
{
    QFETCH(QString, password);
    get_state("Stopped");
    // The login: a state request with the password.
    child<QLineEdit>("zor_passwd_edt")->setText(password);
    // The mode differs from the one shown before, so the change of the label proves that the
    // answer to the login has arrived.
    server->set_answers({CannedHttpServer::ok(state_body(4, "Tracking"))});
    QTest::mouseClick(child<QPushButton>("zor_passwd_set_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Tracking"); }));
    // The search below proves something only if the password was really sent, and in this encoded
    // form.
    QVERIFY(server->requests.last().contains("Pass=" + QUrl::toPercentEncoding(password)));
    child<QTimer>("get_timer")->stop();
    // The request that fails now carries the password, so the text of the failure is logged as
    // well.
    fail_a_poll();
    get_state("Stopped");
    fill_form(QStringLiteral("Vega"), QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"));
    // Typed again, because fill_form() has just put "pw" in its place.
    child<QLineEdit>("zor_passwd_edt")->setText(password);
    command("zor_send_btn", "Target Vega stored\nState=Ok\n");
    QVERIFY(server->requests.last().contains("Pass="));
    log()->flush();
    // Closing the program writes its last events, so the file is searched in its final state.
    close_program();

    QByteArray file;
    for (const char *part : {"", "-wal"}) {
        QFile each(log_path + QLatin1String(part));
        // The journal is usually gone after a normal close, so a missing one is passed over.
        if (each.open(QIODevice::ReadOnly))
            file += each.readAll();
    }
    QVERIFY(file.size() > 1000);
    // Text lies readable in the file, so a search of the bytes would find a password too; without
    // this the absence below would prove little.
    QVERIFY(file.contains("Vega"));
    const QByteArray plain = password.toUtf8();
    // Four spellings: as typed, percent-encoded, and each with a plus for a space. "two words
    // here" is thus also looked for as "two%20words%20here" and "two+words+here".
    for (const QByteArray &form : {plain, QUrl::toPercentEncoding(password), QByteArray(plain).replace(' ', '+'),
                                   QUrl::toPercentEncoding(password).replace("%20", "+")})
        QVERIFY2(!file.contains(form), form.constData());
}

// The night chosen, the rows, a search, the CSV, the report; in Russian.
void TestNightLogWindow::window_shows_searches_and_saves()
{
    get_state("Stopped");
    fill_form(QStringLiteral("Polar field"), QStringLiteral("02:31:49.1"), QStringLiteral("+80:00:00"));
    command("zor_slew_btn", "Pointing to Polar field\nState=Ok\n");
    // Tracking begins at 21:01 and Stop is pressed at 21:11, which gives the ten minutes and the
    // "From 21:00 to 21:11" checked below.
    now += 60;
    get_state("Tracking", polar_place);
    now += 600;
    command("zor_stop_btn", "Stopping the telescope\nState=Ok\n");

    child<QAction>("actionZOR_Night_Log")->trigger();
    auto *log_window = qobject_cast<ZOR_log_window *>(top_level_named("ZOR_log_window"));
    QVERIFY(log_window && log_window->isVisible());
    ZOR_log_model *model = log_window->model();
    // The rows are loaded in the background. A model that has not begun yet is not loading either,
    // so rows are asked for as well.
    QVERIFY(wait_until([&] { return !model->loading() && model->rowCount() > 0; }));
    auto *nights = child_named<QComboBox>(log_window, "log_night_cb");
    QCOMPARE(nights->currentText(), QStringLiteral("2026-12-17"));
    const QVector<ZOR_log_event> events = logged();
    QCOMPARE(model->rowCount(), events.size());
    // The ids are compared with those read straight from the file, so the order and the choice of
    // the rows are both checked.
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(model->event(row).id, events.at(row).id);
    // The row is looked up by kind, so the test does not depend on how many events the start of
    // the program brings.
    const int point_row = int(std::find_if(events.cbegin(), events.cend(), [](const ZOR_log_event &event) {
                                  return event.kind == ZOR_log_kind::send_and_point;
                              }) - events.cbegin());
    QCOMPARE(model->index(point_row, ZOR_log_model::event_column).data().toString(),
             QStringLiteral("Send and Point ZOR: accepted"));
    QCOMPARE(model->index(point_row, ZOR_log_model::target_column).data().toString(), QStringLiteral("Polar field"));
    QCOMPARE(model->index(point_row, ZOR_log_model::local_time_column).data().toString(), QStringLiteral("21:00:00"));
    auto *report = child_named<QLabel>(log_window, "log_report_lab");
    // The report is made apart from the rows and may come after them, so it is waited for on its
    // own.
    QVERIFY(wait_until([&] { return report->text().startsWith(QStringLiteral("From 21:00 to 21:11; commands refused: 0")); }));
    const ZOR_log_report_model *targets = log_window->report_model();
    QCOMPARE(targets->rowCount(), 1);
    QStringList target_row;
    for (int column = 0; column < ZOR_log_report_model::column_count; ++column)
        target_row << targets->index(0, column).data().toString();
    // The columns are the target, when it was first pointed, the number of pointings, the time
    // tracked and the time tracked in the zone.
    QCOMPARE(target_row, (QStringList{"Polar field", "21:00", "1", "0 h 10 min", "0 h 10 min"}));

    // A search keeps the rows that hold the text, and leaves the report be.
    QSignalSpy reports(model, &ZOR_log_model::report_ready);
    // In lower case on purpose: the stored name is "Polar field". Only the pointing command has
    // it, as the mode events keep the name of the mode there.
    QTest::keyClicks(child_named<QLineEdit>(log_window, "log_search_edt"), QStringLiteral("polar"));
    QVERIFY(wait_until([&] { return !model->loading() && model->rowCount() == 1; }));
    QCOMPARE(model->event(0).kind, ZOR_log_kind::send_and_point);
    QCOMPARE(reports.size(), 0);

    // The CSV holds what is shown.
    const QString csv_path = dir.filePath(QStringLiteral("night.csv"));
    QSignalSpy saved(log_window, &ZOR_log_window::csv_saved);
    // The file is written in the background; the signal tells when it is done, and its first
    // argument whether it worked.
    log_window->save_csv(csv_path);
    QVERIFY(saved.wait(10000));
    QCOMPARE(saved.first().first().toBool(), true);
    QFile csv(csv_path);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // Lines end with CR and LF; the split takes only the LF away, so the CR is still there.
    QCOMPARE(lines.first(), QByteArray("time,utc,lst,event,outcome,target,ra,decl,a,z,airmass,details\r"));
    QCOMPARE(lines.size(), 3);   // header, one row, the end
    // Local time with its offset comes first, then UTC. The minutes of UTC are expected to be 00,
    // which is so where the zone is a whole number of hours from UTC.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT21:00:00\\.000([+-]\\d\\d:\\d\\d|Z),"
                                              "\\d{4}-\\d\\d-\\d\\dT\\d\\d:00:00\\.000Z,"))
                .match(QString::fromUtf8(lines.at(1)))
                .hasMatch());
    // The file keeps the stored names of event and outcome, not the words of the table, so it does
    // not change with the language.
    QVERIFY(lines.at(1).contains(",send_and_point,accepted,Polar field,"));

    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List_ru_RU.qm")));
    QCoreApplication::installTranslator(&russian);
    // The test asks for the new texts itself and then reads the title, headers and durations,
    // which are made by different classes.
    log_window->retranslateUi();
    QCOMPARE(log_window->windowTitle(), QStringLiteral("Ночной журнал ZOR"));
    QCOMPARE(targets->headerData(ZOR_log_report_model::in_zone_column, Qt::Horizontal).toString(), QStringLiteral("В зоне"));
    QCOMPARE(targets->index(0, ZOR_log_report_model::tracked_column).data().toString(), QStringLiteral("0 ч 10 мин"));
    QCOMPARE(model->headerData(ZOR_log_model::event_column, Qt::Horizontal).toString(), QStringLiteral("Событие"));
    // The translator is a local object and the application is shared with later tests, so English
    // is brought back before the function ends.
    QCoreApplication::removeTranslator(&russian);
    log_window->retranslateUi();
    QCOMPARE(log_window->windowTitle(), QStringLiteral("ZOR Night Log"));
}

// A list file read and the list saved: each with its path and lines.
void TestNightLogWindow::list_files_logged()
{
    auto *list = qobject_cast<ZOR_list *>(top_level_named("ZOR_list"));
    QVERIFY(list);
    // Two well-formed lines, so that the number in the message and in the log can be told from a
    // default.
    const QString read_path = write_test_file(dir, QStringLiteral("two.lst"),
                                              " 01 00 00 : +10 00 00 ; 2000.0 # One\n"
                                              " 02 00 00 : +20 00 00 ; 2000.0 # Two\n");
    QVERIFY(read_and_wait(list, read_path));
    QVERIFY(driver->was_shown(QStringLiteral("Read the list %1 (lines: 2)").arg(read_path)));
    const QString saved_path = dir.filePath(QStringLiteral("saved.lst"));
    QVERIFY(save_and_wait(list, saved_path));
    // The message shown and the event logged are checked apart, as they word the same fact
    // differently.
    QVERIFY(driver->was_shown(QStringLiteral("Saved the list %1 (lines: 2)").arg(saved_path)));
    QStringList files;
    for (const ZOR_log_event &event : logged())
        if (event.kind == ZOR_log_kind::list_read || event.kind == ZOR_log_kind::list_saved)
            files << event.kind + QLatin1Char(' ') + event.details;
    QCOMPARE(files, (QStringList{QStringLiteral("list_read 2 lines: ") + read_path,
                                 QStringLiteral("list_saved 2 lines: ") + saved_path}));
}

// A night of a hundred targets: the events keep at least half the window,
// which fits the screen.
void TestNightLogWindow::many_targets_leave_the_events_room()
{
    // A hundred different names give a hundred rows in the report. A minute apart from 21:00, they
    // end at 22:39, in the same night.
    for (int i = 0; i < 100; ++i) {
        ZOR_log_event pointed;
        // The time is given here because the clock stands still, and all the events would
        // otherwise have the same one.
        pointed.utc_ms = qint64(now * 1000) + i * 60000;
        pointed.kind = ZOR_log_kind::send_and_point;
        pointed.outcome = ZOR_log_outcome::accepted;
        pointed.target = QStringLiteral("Target %1").arg(i);
        // Put straight into the program's log: a hundred real commands would need a hundred
        // answers.
        log()->log(pointed);
    }
    log()->flush();
    child<QAction>("actionZOR_Night_Log")->trigger();
    auto *log_window = qobject_cast<ZOR_log_window *>(top_level_named("ZOR_log_window"));
    QVERIFY(log_window);
    // The report's rows are what could push the events aside, so the sizes mean something only
    // once they are all in.
    QVERIFY(wait_until([&] { return !log_window->model()->loading() && log_window->report_model()->rowCount() == 100; }));
    QCoreApplication::processEvents();
    // No taller than this platform's screen, 800 × 600, however long the report.
    QVERIFY(log_window->frameGeometry().height() <= log_window->screen()->availableGeometry().height());
    // The hint is checked too, for a window cannot be made smaller than its layout allows,
    // whatever size it opens with.
    QVERIFY(log_window->minimumSizeHint().height() <= 600);
    const auto *events = child_named<QTableView>(log_window, "log_table");
    // The size it opens with and a common laptop screen: the share must hold when the window is
    // enlarged as well.
    for (const QSize size : {log_window->size(), QSize(1366, 768)}) {
        log_window->resize(size);
        // A resize lays the widgets out only when its events are handled, and the heights are read
        // right after.
        QCoreApplication::processEvents();
        QVERIFY2(events->height() >= log_window->height() / 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(events->height()).arg(log_window->height())));
    }
}

// The events a reply brings carry its own sidereal time, a mode event no
// place when the reply gave none; a press the program refuses is logged.
void TestNightLogWindow::events_of_a_reply_and_of_a_refused_press()
{
    // The place argument is just added to the reply, so here it brings a sidereal time and no
    // coordinates.
    get_state("Stopped", "Stime=5.25\n");
    // The form is checked in steps: the first press has a bad right ascension, the next a good one
    // with a bad declination, the last an empty password.
    fill_form(QStringLiteral("Vega"), QStringLiteral("x8:36:56"), QStringLiteral("+38:47:01"));
    QTest::mouseClick(child<QPushButton>("zor_slew_btn"), Qt::LeftButton);
    fill_form(QStringLiteral("Deneb"), QStringLiteral("20:41:26"), QStringLiteral("north"));
    QTest::mouseClick(child<QPushButton>("zor_send_btn"), Qt::LeftButton);
    child<QLineEdit>("zor_passwd_edt")->clear();
    // No waiting for an answer here or above: these presses are refused inside the program, and
    // logged() flushes their events.
    QTest::mouseClick(child<QPushButton>("zor_stop_btn"), Qt::LeftButton);
    const QVector<ZOR_log_event> events = logged();
    QStringList kinds;
    for (const ZOR_log_event &event : events)
        kinds << event.kind;
    // The reply's sidereal time is not the computer's: the clock warning comes too.
    QCOMPARE(kinds.join(QLatin1Char(' ')),
             QStringLiteral("start host level clock_warning mode send_and_point send_object stopping"));
    // The level, the clock warning and the mode all come from the one reply and share its time:
    // 5.25 hours are 18900 seconds.
    for (int i : {2, 3, 4}) {
        QVERIFY(events.at(i).lst_sec);
        QCOMPARE(*events.at(i).lst_sec, 5.25 * 3600);
    }
    // Without coordinates in the reply the mode event has none, rather than those of an earlier
    // target or zero.
    QVERIFY(!events.at(4).ra_sec && !events.at(4).decl_arcsec);
    QCOMPARE(events.at(5).outcome, ZOR_log_outcome::refused);
    QCOMPARE(events.at(5).target, QStringLiteral("Vega"));
    // The details repeat the text as it was typed, so the log shows what was wrong with it.
    QCOMPARE(events.at(5).details, QStringLiteral("Wrong or Empty R.A. <x8:36:56>"));
    QCOMPARE(events.at(6).details, QStringLiteral("Wrong or Empty Decl. <north>"));
    QCOMPARE(events.at(7).details, QStringLiteral("Empty ZOR password!"));
    // Refusals by the program count in the report just as those by the web service do.
    QCOMPARE(night_report(events).commands_refused, 3);
    // The one request is that of get_state(); none of the three presses reached the service.
    QVERIFY(server->requests.size() == 1);
}

// Real widgets are shown and clicked, so unlike the test of the log alone this one needs a full
// QApplication.
QTEST_MAIN(TestNightLogWindow)
#include "test_night_log_window.moc"
