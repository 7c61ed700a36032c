/*
 * Runs the two built executables as child processes, one table row per option, and checks their
 * output, exit code and silence on standard error. The data function supplies the program, the
 * option and the expected text; the test function runs that row in an environment stripped of
 * display settings.
 */
#include "base/version.h"

#include <QProcess>
#include <QtTest>

// The programs answer --help and --version on standard output and exit,
// without a display: were a window opened, the toolkit would abort for the
// lack of one.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_without_a_window_data();
    void answers_without_a_window();
};

void TestCommandLine::answers_without_a_window_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("first_line");
    QTest::addColumn<QString>("mentioned");
    const QString program = QStringLiteral(ZOR_PROGRAM_EXECUTABLE);
    const QString simulator = QStringLiteral(ZOR_SIM_EXECUTABLE);
    QTest::newRow("program --version") << program << "--version" << "ZOR_Obj_List " + program_version() << QString();
    // The usage line quotes the path the program was started with, so the expected text is built
    // from the same variable.
    QTest::newRow("program --help") << program << "--help" << "Usage: " + program + " [options]" << "--version";
    QTest::newRow("program -h") << program << "-h" << "Usage: " + program + " [options]" << "--help";
    QTest::newRow("simulator --version") << simulator << "--version" << "zor_tcs_sim " + program_version()
                                         << QString();
    QTest::newRow("simulator --help") << simulator << "--help" << "Usage: " + simulator + " [options]" << "--port";
}

void TestCommandLine::answers_without_a_window()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, first_line);
    QFETCH(QString, mentioned);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform variable goes too: with an offscreen platform inherited from the test run, a
    // window could open unnoticed.
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(display));
    process.setProcessEnvironment(environment);
    process.start(program, {option});
    QVERIFY(process.waitForFinished(60000));
    // Tells a crash or an abort from a regular exit; the exit code below means something only
    // after a regular one.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(output.section(QLatin1Char('\n'), 0, 0), first_line);
    QVERIFY2(output.contains(mentioned), qPrintable(output));
    // Any warning fails the test, even if the answer itself is right.
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
