/*
 * Drives the program's main window against a running simulator: sets the host, raises the password
 * level, slews to a star, samples the moving marker and stops the telescope. initTestCase() puts
 * the settings in place once. For each test init() starts the simulator before the window, and
 * cleanup() takes them down in the reverse order and then searches the simulator's log. Steps that
 * depend on a reply wait until its effect shows in a widget.
 */
#include "app/zor_obj_list.h"
#include "astro/angles.h"

#include "program_settings.h"
#include "simulator_process.h"
#include "main_window_driver.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

// The whole path: the program polling and commanding the telescope
// simulator over real HTTP on the loopback interface.
class TestLinkSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void point_and_stop();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    QString state_text() const { return child<QLabel>("zor_state_lab")->text(); }

    SimulatorProcess simulator;
    std::unique_ptr<MainWindowDriver> driver;
    // Borrowed from driver: set in init() and not to be used once cleanup() has reset the driver.
    ZOR_Obj_List *window = nullptr;
};

void TestLinkSimulator::initTestCase()
{
    QVERIFY(set_up_as_program("[link]\ndefault_password=xyz\n"));
}

void TestLinkSimulator::init()
{
    QVERIFY(simulator.start());
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestLinkSimulator::cleanup()
{
    driver->close_window();
    driver.reset();
    QVERIFY(simulator.stop());
    const QByteArray log = simulator.log();
    // This must be found first, as proof that requests with a password were logged at all; on an
    // empty log the search below for the two passwords used here would pass without showing
    // anything.
    QVERIFY(log.contains("Pass=****"));
    QVERIFY2(!log.contains("operate") && !log.contains("xyz"), log.constData());
}

void TestLinkSimulator::point_and_stop()
{
    auto *host_edit = child<QLineEdit>("zor_host_edt");
    host_edit->setFocus();
    host_edit->setText(simulator.host());
    QTest::keyClick(host_edit, Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("zor_host_btn"), Qt::LeftButton);

    // An unknown password sees the telescope at level 1.
    QVERIFY(wait_until([&] { return state_text() == QLatin1String("Stopped"); }));
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = 1 "));
    QVERIFY(!child<QPushButton>("zor_send_btn")->isEnabled());

    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("operate"));
    QTest::mouseClick(child<QPushButton>("zor_passwd_set_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return child<QLabel>("zor_level_lab")->text() == QLatin1String("Passwd Level = 4 "); }));
    for (const char *name : {"zor_send_btn", "zor_stop_btn", "zor_slew_btn"})
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);

    // Half an hour west of the meridian, 30 degrees north: well inside the working zone.
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("Test star"));
    // Hour angle is sidereal time minus right ascension, so a value 1800 s below sidereal time
    // gives +30 minutes whenever the test runs.
    child<QLineEdit>("zor_ra_edt")->setText(QString::fromLatin1(format_hms(local_sidereal_time - 1800)));
    child<QLineEdit>("zor_decl_edt")->setText(QStringLiteral("+30:00:00"));
    child<QLineEdit>("zor_epoch_edt")->setText(QStringLiteral("2000.0"));
    QTest::mouseClick(child<QPushButton>("zor_slew_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] {
        return child<QStatusBar>("statusbar")->currentMessage().startsWith(QLatin1String("Pointing to Test star"));
    }));
    QVERIFY(wait_until([&] { return state_text() == QLatin1String("Pointing"); }));
    auto *label = child<QLabel>("zor_state_lab");
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::blue));

    // Between polls the marker moves on from the reported speeds.
    const ZOR_object &telescope = window->telescope_position();
    // A set drops repeated values, so its size counts distinct positions and not samples.
    QSet<double> positions;
    QTest::qWait(50);
    const int log_before = simulator.log().count('\n');
    // At most 20 samples, 100 ms apart; the loop ends early when the slew does, as a telescope at
    // rest adds no new positions.
    for (int i = 0; i < 20 && state_text() == QLatin1String("Pointing"); ++i) {
        positions << telescope.a_arcsec;
        QTest::qWait(100);
    }
    const int polls = simulator.log().count('\n') - log_before;
    // If only replies moved the marker, there could be at most polls + 1 different values: the one
    // before the first poll and one for each reply. With 2 new log lines, for instance, at least 4
    // positions are needed.
    QVERIFY2(positions.size() > polls + 1,
             qPrintable(QStringLiteral("%1 positions, %2 polls").arg(positions.size()).arg(polls)));

    QTest::mouseClick(child<QPushButton>("zor_stop_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return state_text() == QLatin1String("Stopped"); }, 15000));
    const QByteArray out = driver->out();
    QVERIFY2(out.contains("\nStopping the telescope\nState=Ok\n"), out.constData());
}

QTEST_MAIN(TestLinkSimulator)
#include "test_link_simulator.moc"
