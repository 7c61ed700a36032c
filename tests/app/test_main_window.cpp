/*
 * Runs the main window inside the test process and checks its slots, printed lines, first state,
 * form filling and behaviour with a very long name. Each test gets a freshly built window from a
 * driver, and what the window printed or warned about while being built is kept for the test to
 * inspect. One local server, opened before the settings are written, stands behind the preset
 * hosts so that an unwanted connection would show. The signal test instead starts the real
 * executable with its own settings directory and reads its output through a pipe.
 */
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "list/zor_list.h"
#include "plan/tonight_model.h"

#include "program_settings.h"
#include "main_window_driver.h"
#include "sanitized_build.h"
#include "test_files.h"
#include "widget_lookup.h"

#include <QtCharts/QChartView>
#include <QtTest>
#include <QTcpServer>
#include <QtWidgets>

#include <csignal>
#include <ctime>

namespace {

// Written into the settings, then searched for in the captured output. It has to be a string that
// ordinary paths, dates and messages do not contain, or those searches would fail for no reason.
const char *const test_password = "qzv";

// Only the shape of the date and time is checked, so the result does not depend on the clock. The
// anchors refuse extra text on either side.
const QRegularExpression start_line(QStringLiteral("^ZOR_Obj_List start \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
const QRegularExpression stop_line(QStringLiteral("^ZOR_Obj_List stop \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));

// Skipping empty parts drops the piece after the final newline, so the size of the result is the
// number of non-empty lines.
QStringList lines_of(const QByteArray &output)
{
    return QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray settings_text(quint16 port)
{
    return QStringLiteral("[link]\ndefault_password=%1\npreset_host_1=127.0.0.1:%2\n"
                          "preset_host_2=localhost:%2\npreset_host_3=127.0.0.2:%2\n")
        .arg(QLatin1String(test_password)).arg(port).toUtf8();
}

// Collects warnings, such as a slot that connectSlotsByName could not bind.
QStringList collected_warnings;
// A Qt message handler is a plain function without a context pointer, hence the list at namespace
// scope. Debug and info messages are dropped; the other levels are kept and printed nowhere while
// this handler is installed.
void collect_warning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        collected_warnings << message;
}

} // namespace

// QtTest calls init and cleanup around every test, and around every data row, so the window and
// the construction_ fields are new each time. The server is set up once and lasts through the
// whole run.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void meta_object();
    void slot_table();
    void start_and_stop_lines();
    void initial_state();
    void no_request_without_host();
    void eye_icon_on_button();
    void set_object_fills_form_data();
    void set_object_fills_form();
    void set_object_shows_hidden_window();
    void tonight_double_click_brings_the_form_forward();
    void name_longer_than_the_field_is_said();
    void clear_button();
    void huge_name_in_every_window();
    void terminal_signal_quits_data();
    void terminal_signal_quits();
    void real_timer_durations_data();
    void real_timer_durations();

private:
    template<typename T> T *child(const QString &name) const { return driver->child<T>(name); }
    QString text_of(const char *edit) const { return child<QLineEdit>(edit)->text(); }

    // Connections are never taken off its queue here, so one made during an earlier test would
    // still be pending in a later check.
    QTcpServer server;
    std::unique_ptr<MainWindowDriver> driver;
    // Borrowed from the driver, and set to null wherever the driver is reset or closes the window.
    ZOR_Obj_List *window = nullptr;
    QByteArray construction_out;
    QByteArray construction_err;
    QStringList construction_warnings;
    // Sidereal times taken just before and just after construction; the value the window prints
    // must agree with one of them.
    double sidereal_before = 0;
    double sidereal_after = 0;
};

void TestMainWindow::initTestCase()
{
    // Any request the window made would reach this server.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // The port is chosen by listen(), so the settings can only be written once the server is
    // listening.
    QVERIFY(set_up_as_program(settings_text(server.serverPort())));
}

void TestMainWindow::init()
{
    // The list outlives each test, so it is emptied before the handler starts to fill it.
    collected_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_warning);
    sidereal_before = sidereal_time_at(QDateTime::currentDateTime());
    driver.reset(new MainWindowDriver);
    window = driver->window();
    sidereal_after = sidereal_time_at(QDateTime::currentDateTime());
    // Copied before the test touches the window, so these hold what construction alone printed.
    construction_out = driver->out();
    construction_err = driver->err();
    // The earlier handler comes back before the test body runs, so later warnings reach QtTest as
    // usual.
    qInstallMessageHandler(previous);
    construction_warnings = collected_warnings;
}

void TestMainWindow::cleanup()
{
    driver.reset();
    window = nullptr;
}

void TestMainWindow::meta_object()
{
    QCOMPARE(window->metaObject()->className(), "ZOR_Obj_List");
    // The cast to ZOR_object has to come before the one to void: a second base class may lie at an
    // offset inside the object, and the window's own address would then differ from the one
    // qt_metacast returns.
    QCOMPARE(window->qt_metacast("ZOR_object"), static_cast<void *>(static_cast<ZOR_object *>(window)));
    QVERIFY(qobject_cast<QMainWindow *>(window));
    // The window's own record fields are never filled.
    QVERIFY(window->name.isEmpty());
    QVERIFY(window->invalid);
}

void TestMainWindow::slot_table()
{
    // The order matters, because entry i is compared with the i-th method the class declares. A
    // new slot has to be added here at the same position, with its signature in Qt's normalised
    // form, such as QString for a const QString reference.
    const QStringList expected = {
        "on_actionQuit_triggered()", "on_zor_show_pass_btn_pressed()",
        "on_zor_show_pass_btn_released()", "on_zor_get_btn_clicked()", "on_zor_send_btn_clicked()",
        "on_zor_stop_btn_clicked()", "on_zor_slew_btn_clicked()", "on_zor_get_offset_btn_clicked()",
        "on_zor_clear_btn_clicked()", "on_zor_passwd_set_btn_clicked()",
        "on_zor_passwd_edt_editingFinished()", "on_zor_host_btn_clicked()", "zor_send_finish()",
        "zor_get_timer()", "zor_view_timer()", "zor_get_finish()",
        "zor_get_error(QNetworkReply::NetworkError)", "zor_send_error(QNetworkReply::NetworkError)",
        "zor_show_stat_msg()", "on_zor_host_edt_editingFinished()",
        "on_zor_host_cb_highlighted(QString)", "on_actionClear_list_triggered()",
        "on_actionRead_and_Add_list_triggered()", "on_actionZOR_List_triggered()",
        "on_actionZOR_Sky_triggered()", "on_actionViewZOR_triggered(bool)",
        "on_actionAZGrid_triggered(bool)", "on_actionSave_list_triggered()",
        "on_actionInsert_Object_triggered()", "on_actionAdd_Object_triggered()",
        "on_actionRemove_Object_triggered()", "on_actionInsert_Comment_triggered()",
        "on_actionNatLang_triggered(bool)", "on_actionAbout_Qt_triggered()",
        "on_actionAbout_triggered()", "on_actionHelp_triggered()", "on_actionZOR_Visibility_triggered()",
        "on_actionNight_Vision_triggered(bool)", "on_actionMoon_and_Planets_triggered(bool)",
        "on_actionRead_recovered_list_triggered()", "on_actionZOR_Tonight_triggered()",
        "on_actionZOR_Find_triggered()", "on_actionZOR_Night_Log_triggered()"};
    const QMetaObject *meta = window->metaObject();
    // methodCount includes the inherited methods and methodOffset is how many of them there are,
    // so the difference is the class's own. A signal or invokable method added to the window would
    // count here too.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta->method(meta->methodOffset() + i);
        QCOMPARE(QString::fromLatin1(method.methodSignature()), expected.at(i));
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
    }
    // Every "on_" slot found its signal.
    QVERIFY2(construction_warnings.filter(QStringLiteral("connectSlotsByName")).isEmpty(),
             qPrintable(construction_warnings.join(QLatin1Char('\n'))));
}

void TestMainWindow::start_and_stop_lines()
{
    const QStringList lines = lines_of(construction_out);
    // Two translation lines, the start line and the sidereal time.
    QCOMPARE(lines.size(), 4);
    // The toolkit's translations for the system locale come first.
    const QString translations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // The file names end in _C, so this holds only when the system locale of the run is C.
    QCOMPARE(lines.at(0), translations + QStringLiteral("/qt_C Fail..."));
    QCOMPARE(lines.at(1), translations + QStringLiteral("/qtbase_C Fail..."));
    const QStringList started = lines.mid(2);
    QVERIFY2(start_line.match(started.at(0)).hasMatch(), qPrintable(started.at(0)));
    const QString before = QStringLiteral("stime=") + QString::fromLatin1(format_hms(sidereal_before));
    const QString after = QStringLiteral("stime=") + QString::fromLatin1(format_hms(sidereal_after));
    // The window reads its clock somewhere between the two samples. If the printed value changes
    // in between, either the earlier or the later text is right.
    QVERIFY2(started.at(1) == before || started.at(1) == after, qPrintable(started.at(1)));

    QByteArray quit_out;
    {
        // The block limits the capture to the action itself, so the checks below run outside it.
        StdCapture capture;
        child<QAction>(QStringLiteral("actionQuit"))->trigger();
        // Gives queued effects of the quit action a chance to run while output is still being
        // captured.
        QCoreApplication::processEvents();
        quit_out = capture.out();
    }
    // Quitting hides the window but prints nothing yet; the stop line appears when the driver
    // closes the window below.
    QVERIFY(!window->isVisible());
    QVERIFY2(quit_out.isEmpty(), quit_out.constData());

    QByteArray stop_out;
    {
        StdCapture capture;
        driver->close_window();
        window = nullptr;
        stop_out = capture.out();
    }
    const QStringList stopped = lines_of(stop_out);
    QCOMPARE(stopped.size(), 1);
    QVERIFY2(stop_line.match(stopped.at(0)).hasMatch(), qPrintable(stopped.at(0)));
    QVERIFY(!construction_out.contains(test_password));
    QVERIFY(!construction_err.contains(test_password));
}

void TestMainWindow::initial_state()
{
    auto *hosts = child<QComboBox>(QStringLiteral("zor_host_cb"));
    const QString port = QString::number(server.serverPort());
    QCOMPARE(hosts->count(), 3);
    QCOMPARE(hosts->itemText(0), QStringLiteral("127.0.0.1:") + port);
    QCOMPARE(hosts->itemText(1), QStringLiteral("localhost:") + port);
    QCOMPARE(hosts->itemText(2), QStringLiteral("127.0.0.2:") + port);
    // The first preset is selected, yet the host field stays empty: a preset alone does not count
    // as a chosen host.
    QCOMPARE(hosts->currentIndex(), 0);
    QVERIFY(text_of("zor_host_edt").isEmpty());
    QVERIFY(text_of("zor_passwd_edt").isEmpty());

    for (const char *name : {"zor_host_btn", "zor_send_btn", "zor_stop_btn", "zor_slew_btn"}) {
        const auto *button = child<QPushButton>(name);
        QVERIFY2(!button->isEnabled(), name);
        // Compared as exact text, so even a change of spacing in the style sheet fails here.
        QCOMPARE(button->styleSheet(), QStringLiteral("color: gray;"));
    }
    QVERIFY(child<QPushButton>(QStringLiteral("zor_get_btn"))->isEnabled());
    QCOMPARE(child<QLabel>(QStringLiteral("zor_state_lab"))->text(), QStringLiteral("Unknown"));
    QCOMPARE(child<QLabel>(QStringLiteral("zor_level_lab"))->text(), QStringLiteral("Passwd Level = ? "));
    QVERIFY(local_sidereal_time >= 0);
}

void TestMainWindow::no_request_without_host()
{
    window->show();
    child<QPushButton>(QStringLiteral("zor_get_btn"))->click();
    child<QPushButton>(QStringLiteral("zor_get_offset_btn"))->click();
    // Keeps the event loop running, so that a delayed poll or a connection still being set up has
    // time to show itself.
    QTest::qWait(1500);
    QVERIFY(!server.hasPendingConnections());
    // Waits a further 100 ms and returns false on a timeout, which is the result wanted here.
    QVERIFY(!server.waitForNewConnection(100));
    // Only timers directly owned by the window are judged; those inside its child widgets may run
    // for their own reasons.
    for (const QTimer *timer : window->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(!timer->isActive());
}

void TestMainWindow::eye_icon_on_button()
{
    const QIcon icon = child<QPushButton>(QStringLiteral("zor_show_pass_btn"))->icon();
    QVERIFY(!icon.isNull());
    // The exact size has to be on offer, otherwise the pixmap below could be a scaled one and the
    // pixel positions would not hold.
    QVERIFY(icon.availableSizes().contains(QSize(20, 14)));
    const QImage image = icon.pixmap(QSize(20, 14)).toImage();
    QCOMPARE(image.size(), QSize(20, 14));
    QCOMPARE(QColor(image.pixel(10, 7)), QColor(QStringLiteral("#a6a6a6")));   // the pupil
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));                   // the ground
    QCOMPARE(QColor(image.pixel(0, 6)), QColor(QStringLiteral("#a6a6a6")));   // the outline's tip
    // Every pixel must be a grey between a6 and white, so smoothed edges pass while any tint or
    // darker tone fails.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            QVERIFY(colour.red() == colour.green() && colour.green() == colour.blue());
            QVERIFY(colour.red() >= 0xa6);
        }
}

void TestMainWindow::set_object_fills_form_data()
{
    // Selects the set_object overload by how many texts it takes. The shown_ columns are empty
    // wherever the overload passes no name or epoch.
    QTest::addColumn<int>("texts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("shown_name");
    QTest::addColumn<QString>("shown_epoch");
    QTest::newRow("four texts") << 4 << "M 31" << "B1950" << "M 31" << "B1950";
    QTest::newRow("four texts, empty name and epoch") << 4 << "" << "" << "" << "";
    QTest::newRow("three texts") << 3 << "Vega" << "" << "Vega" << "";
    QTest::newRow("two texts") << 2 << "" << "" << "" << "";
}

void TestMainWindow::set_object_fills_form()
{
    QFETCH(int, texts);
    QFETCH(QString, name);
    QFETCH(QString, epoch);
    QFETCH(QString, shown_name);
    QFETCH(QString, shown_epoch);
    // Old contents make an untouched field visible: in the three-text row the epoch must change
    // from "old epoch" to empty.
    child<QLineEdit>(QStringLiteral("zor_obj_edt"))->setText(QStringLiteral("old name"));
    child<QLineEdit>(QStringLiteral("zor_epoch_edt"))->setText(QStringLiteral("old epoch"));
    // Through the base reference, overloads are looked up in ZOR_object, the interface by which
    // the window is handed a target.
    ZOR_object &target = *window;
    // The spaces and the two-part declination are deliberate: the form has to show the texts
    // exactly as given, neither trimmed nor completed.
    const QString ra = QStringLiteral(" 1:2:3 ");
    const QString dec = QStringLiteral("-4:5");
    if (texts == 4)
        target.set_object(name, ra, dec, epoch);
    else if (texts == 3)
        target.set_object(name, ra, dec);
    else
        target.set_object(ra, dec);
    QCOMPARE(text_of("zor_obj_edt"), shown_name);
    QCOMPARE(text_of("zor_ra_edt"), ra);
    QCOMPARE(text_of("zor_decl_edt"), dec);
    QCOMPARE(text_of("zor_epoch_edt"), shown_epoch);
    // The texts go to the form's fields; the record the window inherits stays empty.
    QVERIFY(window->ra_str.isEmpty());
}

void TestMainWindow::set_object_shows_hidden_window()
{
    // init builds the window without showing it, and the test proves nothing unless it starts out
    // hidden.
    QVERIFY(window->isHidden());
    static_cast<ZOR_object *>(window)->set_object(QStringLiteral("x"), QStringLiteral("1"),
                                                  QStringLiteral("2"), QStringLiteral("2000.0"));
    QVERIFY(window->isVisible());
}

// The name field holds 32767 characters; a longer name is cut, and the
// status bar says so rather than cutting it silently.
// The observer double-clicks a row of the table that covers the main window:
// the main window comes forward and active, the target in its form.
void TestMainWindow::tonight_double_click_brings_the_form_forward()
{
    QTemporaryDir dir;
    const QString path = write_test_file(dir, QStringLiteral("one.lst"), " 01 00 00 : +60 00 00 ; 2000.0 # Cas A\n");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    child<QAction>(QStringLiteral("actionZOR_Tonight"))->trigger();
    QWidget *tonight = top_level_named("ZOR_tonight");
    QVERIFY(read_and_wait(static_cast<ZOR_list *>(top_level_named("ZOR_list")), path));
    auto *table = tonight->findChild<QTableView *>(QStringLiteral("tonight_table"));
    // The list having finished reading does not mean the table has its row yet, so that is awaited
    // separately.
    QVERIFY(wait_until([&] { return table->model()->rowCount() == 1; }));
    tonight->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tonight));
    // Without this check the final wait could succeed simply because the main window had been
    // active all along.
    QVERIFY(!window->isActiveWindow());

    // The signal is emitted directly, so no mouse position or row geometry is involved.
    emit table->doubleClicked(table->model()->index(0, ZOR_tonight_model::name_column));
    QCOMPARE(text_of("zor_obj_edt"), QStringLiteral("Cas A"));
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestMainWindow::name_longer_than_the_field_is_said()
{
    auto *field = child<QLineEdit>(QStringLiteral("zor_obj_edt"));
    // The limit is taken from the field itself, so the test follows it if it changes.
    const int room = field->maxLength();
    static_cast<ZOR_object *>(window)->set_object(QString(room, QLatin1Char('n')), QStringLiteral("1"),
                                                  QStringLiteral("2"), QStringLiteral("2000.0"));
    // A name of exactly the permitted length fits whole, so no message may appear.
    QCOMPARE(field->text().size(), room);
    QVERIFY(child<QStatusBar>(QStringLiteral("statusbar"))->currentMessage().isEmpty());
    // Another letter keeps the first name from passing for the second. With a limit of 32767 the
    // name has 32772 characters, and the message must give both numbers.
    static_cast<ZOR_object *>(window)->set_object(QString(room + 5, QLatin1Char('m')), QStringLiteral("1"),
                                                  QStringLiteral("2"), QStringLiteral("2000.0"));
    QCOMPARE(field->text(), QString(room, QLatin1Char('m')));
    QCOMPARE(child<QStatusBar>(QStringLiteral("statusbar"))->currentMessage(),
             QStringLiteral("The name is longer than the form holds: its first %1 of %2 characters are shown")
                 .arg(room)
                 .arg(room + 5));
}

namespace {

qint64 thread_cpu_ns()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The most processor time the window's thread spends between two ticks of a
// 5 ms timer while the action's effects come in, until done() holds. Time
// the thread waits for a core is not counted: other load on the machine
// does not change the figure.
qint64 longest_busy_ms(const std::function<void()> &action, const std::function<bool()> &done)
{
    QTimer tick;
    QEventLoop loop;
    // Read before the action is queued, so the action's own run falls into the first measured
    // interval.
    qint64 last = thread_cpu_ns();
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The interval is recorded before done() is asked, so the one in which the effect arrived
        // is counted as well. The cost of done() itself falls into the next interval.
        const qint64 now = thread_cpu_ns();
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    // Queued rather than called, so that the action runs inside the event loop.
    QTimer::singleShot(0, action);
    tick.start(5);
    // Only done() ends this loop; if the effect never comes, the wait has no limit of its own.
    loop.exec();
    // Whole milliseconds, rounded down: 100.9 ms is returned as 100 and still meets a limit of
    // 100.
    return longest / 1000000;
}

} // namespace

// A list line whose name is 10 MB long, chosen with every window open: each
// window shows a few hundred characters of the name, and none holds up the
// event loop for long.
void TestMainWindow::huge_name_in_every_window()
{
    QTemporaryDir dir;
    const QByteArray name(10 * 1024 * 1024, 'n');
    const QString path = write_test_file(dir, QStringLiteral("huge.lst"),
                                         " 12 34 56 : +45 00 00 ; 2000.0 # Small\n 01 00 00 : +60 00 00 ; 2000.0 # " + name + "\n");
    // Both windows are opened before the file is read, so they have to take in the huge name as it
    // arrives.
    child<QAction>(QStringLiteral("actionZOR_Visibility"))->trigger();
    child<QAction>(QStringLiteral("actionZOR_Tonight"))->trigger();
    auto *list = static_cast<ZOR_list *>(top_level_named("ZOR_list"));
    QVERIFY(read_and_wait(list, path));
    auto *table = top_level_named("ZOR_tonight")->findChild<QTableView *>(QStringLiteral("tonight_table"));
    QVERIFY(wait_until([&] { return table->model()->rowCount() == 2; }));

    auto *chart = top_level_named("ZOR_plan")->findChild<QtCharts::QChartView *>();
    QVERIFY(chart);
    // Selecting a line drives the chart's title, while choosing it fills the main form, so each is
    // timed until its own effect is visible.
    const qint64 selecting = longest_busy_ms([&] { list->select_line(1); }, [&] {
        return chart->chart()->title().startsWith(QLatin1String("nnnn"));
    });
    const qint64 choosing = longest_busy_ms([&] { list->choose_line(1); }, [&] {
        return child<QLineEdit>(QStringLiteral("zor_obj_edt"))->text().startsWith(QLatin1String("nnnn"));
    });
    QVERIFY2(chart->chart()->title().size() < 1000, qPrintable(QString::number(chart->chart()->title().size())));
    for (int row = 0; row < 2; ++row)
        QVERIFY(table->model()->index(row, ZOR_tonight_model::name_column).data().toString().size() < 1000);
    // Instrumented builds run slower, so only the time limits are left out for them; the length
    // checks above still apply.
    if (!sanitized_build) {
        QVERIFY2(selecting <= 100, qPrintable(QStringLiteral("%1 ms").arg(selecting)));
        QVERIFY2(choosing <= 100, qPrintable(QStringLiteral("%1 ms").arg(choosing)));
    }
}

void TestMainWindow::clear_button()
{
    for (const char *name : {"zor_obj_edt", "zor_offa_edt", "zor_offz_edt"})
        child<QLineEdit>(name)->setText(QStringLiteral("12.5"));
    child<QPushButton>(QStringLiteral("zor_clear_btn"))->click();
    for (const char *name : {"zor_obj_edt", "zor_ra_edt", "zor_decl_edt", "zor_epoch_edt"})
        QVERIFY2(text_of(name).isEmpty(), name);
    // The offsets go back to a zero value, not to empty text like the other fields.
    QCOMPARE(text_of("zor_offa_edt"), QStringLiteral("0.0"));
    QCOMPARE(text_of("zor_offz_edt"), QStringLiteral("0.0"));
}

void TestMainWindow::terminal_signal_quits_data()
{
    QTest::addColumn<int>("signal_number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// The real program, stopped from a terminal, ends as File > Quit ends it.
void TestMainWindow::terminal_signal_quits()
{
    QFETCH(int, signal_number);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QFile settings(config.filePath(QStringLiteral("ZOR_Obj_List.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(settings_text(server.serverPort()));
    // Closing flushes the settings to disk before the program starts and reads them.
    settings.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program at the temporary settings instead of the user's own, and the offscreen
    // platform lets it run without a display.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZOR_EXECUTABLE), QStringList());
    QVERIFY(program.waitForStarted());
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Output may arrive in pieces, so it is gathered until the last start-up line begins, in steps
    // of up to 200 ms and for about 20 s at most.
    while (!out.contains("stime=") && waited.elapsed() < 20000) {
        program.waitForReadyRead(200);
        out += program.readAllStandardOutput();
    }
    QVERIFY2(out.contains("stime="), out.constData());
    // The window is up and its event loop running once a posted event arrives.
    QTest::qWait(300);
    QCOMPARE(::kill(pid_t(program.processId()), signal_number), 0);
    QVERIFY(program.waitForFinished(10000));
    // Appended to what the loop above gathered, since the stop line is only printed on the way
    // out.
    out += program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();

    // A signal left to its default action would end the process as a crash. A normal exit with
    // code 0 shows that the program turned it into an orderly quit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines = lines_of(out);
    // The four start-up lines as in start_and_stop_lines, and the stop line after them.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(0).contains(QStringLiteral("/qt_")));
    QVERIFY(lines.at(1).contains(QStringLiteral("/qtbase_")));
    QVERIFY2(start_line.match(lines.at(2)).hasMatch(), qPrintable(lines.at(2)));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("stime=")));
    QVERIFY2(stop_line.match(lines.at(4)).hasMatch(), qPrintable(lines.at(4)));
    QVERIFY(!out.contains(test_password));
    QVERIFY(!err.contains(test_password));
    // The program ran with presets that lead to this server, and still must not have contacted it
    // by itself.
    QVERIFY(!server.hasPendingConnections());
}

QTEST_MAIN(TestMainWindow)
// Tests shorten the timers; the program's own durations are these.
void TestMainWindow::real_timer_durations_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("expected");
    // Takes the set in force at this moment, in milliseconds; a shortened set would fail the rows
    // below. A deliberate change to one of the program's durations has to be repeated here.
    const ZOR_durations real = durations();
    QTest::newRow("first poll after the host") << real.poll_after_host_ms << 1000;
    QTest::newRow("a request's deadline") << real.request_deadline_ms << 10000;
    QTest::newRow("polling after a failure") << real.poll_after_failure_ms << 60000;
    QTest::newRow("a reply's message") << real.reply_message_ms << 3000;
    QTest::newRow("status field tick") << real.status_tick_ms << 1000;
    QTest::newRow("visibility window tick") << real.plan_tick_ms << 60000;
    QTest::newRow("telescope marker tick") << real.view_tick_ms << 500;
    QTest::newRow("a reading's progress bar") << real.reading_bar_ms << 300;
    QTest::newRow("the bar after the reading's end") << real.reading_bar_linger_ms << 1000;
    QTest::newRow("a reading's slice") << real.reading_slice_ms << 15;
    QTest::newRow("the night log tries again") << real.log_retry_ms << 5000;
}

void TestMainWindow::real_timer_durations()
{
    QFETCH(int, duration);
    QFETCH(int, expected);
    QCOMPARE(duration, expected);
}

#include "test_main_window.moc"
