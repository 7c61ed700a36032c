/*
 * Checks how settings are merged from three INI files, where the user's file overrides the site's
 * and the site's overrides the shipped one, key by key. Tests write small files into a temporary
 * directory, pass their paths to read_link_settings and compare the result; some also capture
 * standard error to see what was reported. Two tests read the file the build places beside the
 * program, and the last one redirects the system scope of QSettings to find the site's file.
 */
#include "app/link_settings.h"

#include "std_capture.h"
#include "test_files.h"

#include <QtTest>

class TestLinkSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void read_data();
    void read();
    void missing_shipped_file_is_reported();
    void azimuth_speed_limit_data();
    void azimuth_speed_limit();
    void shipped_file_beside_program();
    void site_file_in_system_scope();

private:
    QString write_file(const QString &name, const QByteArray &contents);
    QScopedPointer<QTemporaryDir> dir;
};

void TestLinkSettings::init()
{
    // Qt Test calls init before each test function and each data row, so no file written for one
    // row is seen by the next.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

QString TestLinkSettings::write_file(const QString &name, const QByteArray &contents)
{
    return write_test_file(*dir, name, contents);
}

void TestLinkSettings::read_data()
{
    const QByteArray shipped =
        "[link]\ndefault_password=abc\npreset_host_1=127.0.0.1:18471\n"
        "preset_host_2=tcs-a:80\npreset_host_3=tcs-b\n";
    // Sets the password and the first host but leaves out hosts 2 and 3, so the rows using it show
    // whether the missing keys fall through to the shipped file.
    const QByteArray site = "[link]\ndefault_password=site\npreset_host_1=tcs-web.site:80\n";
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("hosts");
    // A null array stands for a file that does not exist, as opposed to one that exists with
    // little in it; read() tells them apart with isNull.
    const QByteArray none;
    QTest::newRow("shipped only") << shipped << none << none
        << "abc" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
    QTest::newRow("user overrides the password only") << shipped << none
        << QByteArray("[link]\ndefault_password=xyz\n")
        << "xyz" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
    QTest::newRow("user overrides one host") << shipped << none
        << QByteArray("[link]\npreset_host_2=other:8080\n")
        << "abc" << QStringList{"127.0.0.1:18471", "other:8080", "tcs-b"};
    // An empty value still overrides: it hides the shipped host instead of falling back to it, and
    // the list closes up from three entries to two.
    QTest::newRow("an emptied host is left out") << shipped << none
        << QByteArray("[link]\npreset_host_1=\n")
        << "abc" << QStringList{"tcs-a:80", "tcs-b"};
    // The key stands before any section header, so it is not link/default_password and the shipped
    // password stays.
    QTest::newRow("keys outside the group are not read") << shipped << none
        << QByteArray("default_password=zzz\n")
        << "abc" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
    QTest::newRow("site over shipped, key by key") << shipped << site << none
        << "site" << QStringList{"tcs-web.site:80", "tcs-a:80", "tcs-b"};
    // All three files contribute here: the password comes from the site, host 1 from the user over
    // the site, host 2 from the shipped file, and host 3 is removed by the user.
    QTest::newRow("user over site, key by key") << shipped << site
        << QByteArray("[link]\npreset_host_1=mine:8080\npreset_host_3=\n")
        << "site" << QStringList{"mine:8080", "tcs-a:80"};
    QTest::newRow("site empties a host") << shipped << QByteArray("[link]\npreset_host_2=\n") << none
        << "abc" << QStringList{"127.0.0.1:18471", "tcs-b"};
    // An emptied key is not final: a file of higher rank can fill it again, and the host returns
    // to its second place in the list.
    QTest::newRow("user brings back what the site emptied") << shipped
        << QByteArray("[link]\npreset_host_2=\n") << QByteArray("[link]\npreset_host_2=again:80\n")
        << "abc" << QStringList{"127.0.0.1:18471", "again:80", "tcs-b"};
}

void TestLinkSettings::read()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, system);
    QFETCH(QByteArray, user);
    QFETCH(QString, password);
    QFETCH(QStringList, hosts);
    // Gives each of the three arguments a path in any case; for a null array it is a path at which
    // nothing was written.
    const auto file = [this](const char *name, const QByteArray &contents) {
        return contents.isNull() ? dir->filePath(QStringLiteral("absent.ini"))
                                 : write_file(QString::fromLatin1(name), contents);
    };
    const ZOR_link_settings settings =
        read_link_settings(file("shipped.ini", shipped), file("system.ini", system), file("user.ini", user));
    QCOMPARE(settings.default_password, password);
    QCOMPARE(settings.preset_hosts, hosts);
}

void TestLinkSettings::missing_shipped_file_is_reported()
{
    const QString missing = dir->filePath(QStringLiteral("missing.ini"));
    const QString user = write_file(QStringLiteral("user.ini"), "[link]\ndefault_password=qwe\n");
    QByteArray err;
    ZOR_link_settings settings;
    {
        // The capture is confined to this block and its text is taken out before the block ends,
        // so the checks below run after standard error is restored and can print their own
        // failures.
        StdCapture capture;
        settings = read_link_settings(missing, dir->filePath(QStringLiteral("absent.ini")), user);
        err = capture.err();
    }
    // An exact comparison: the system file is absent as well, and no line about it may appear,
    // since only the shipped file is expected to exist.
    QCOMPARE(err, QByteArray("Settings file not found: ") + missing.toLocal8Bit() + '\n');
    // The settings' password must not leak into the messages.
    QVERIFY(!err.contains("qwe"));
    QCOMPARE(settings.default_password, QStringLiteral("qwe"));
    // With no shipped file there are no preset hosts to fall back on, yet the user's password is
    // still read.
    QVERIFY(settings.preset_hosts.isEmpty());
}

void TestLinkSettings::azimuth_speed_limit_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("complained");
    // With no user file the limit comes from the shipped file, so this row also fixes the shipped
    // value at 1.0.
    QTest::newRow("shipped") << QByteArray() << 1.0 << false;
    QTest::newRow("the user's") << QByteArray("[site]\nazimuth_speed_limit=0.25\n") << 0.25 << false;
    // This row and the next two hold values that cannot serve as a speed limit. Each must leave
    // the limit at 1.0 and be complained about.
    QTest::newRow("not a number") << QByteArray("[site]\nazimuth_speed_limit=fast\n") << 1.0 << true;
    QTest::newRow("zero") << QByteArray("[site]\nazimuth_speed_limit=0\n") << 1.0 << true;
    QTest::newRow("negative") << QByteArray("[site]\nazimuth_speed_limit=-2\n") << 1.0 << true;
    // The key belongs to the site section; under link it is ignored without a complaint.
    QTest::newRow("in another section") << QByteArray("[link]\nazimuth_speed_limit=0.5\n") << 1.0 << false;
}

void TestLinkSettings::azimuth_speed_limit()
{
    QFETCH(QByteArray, user);
    QFETCH(double, limit);
    QFETCH(bool, complained);
    const QString shipped = QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List.ini");
    const QString absent = dir->filePath(QStringLiteral("absent.ini"));
    QByteArray err;
    ZOR_link_settings settings;
    {
        StdCapture capture;
        settings = read_link_settings(shipped, absent, user.isNull() ? absent : write_file(QStringLiteral("user.ini"), user));
        err = capture.err();
    }
    QCOMPARE(settings.azimuth_speed_limit, limit);
    // The complaint has to name the key with its section, so that the observer can find the line;
    // the rest of the wording is left open.
    QCOMPARE(err.contains("site/azimuth_speed_limit"), complained);
}

// The file the build places beside the program is what observers start with.
void TestLinkSettings::shipped_file_beside_program()
{
    const QString path = QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List.ini");
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QString absent = dir->filePath(QStringLiteral("absent.ini"));
    const ZOR_link_settings settings = read_link_settings(path, absent, absent);
    // Checks the form of the password and not its value, so the shipped one may change without
    // touching this test.
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z]{3}$")).match(settings.default_password).hasMatch());
    QCOMPARE(settings.preset_hosts.size(), 3);
    // The first preset must be the local machine with an explicit port, whatever the number.
    QVERIFY(QRegularExpression(QStringLiteral("^127\\.0\\.0\\.1:\\d+$")).match(settings.preset_hosts.first()).hasMatch());
}

// The site's file is QSettings' system-scope file of the program's name: in
// the system's configuration folder, or wherever the system scope is pointed.
void TestLinkSettings::site_file_in_system_scope()
{
    // Compared before the redirection below, while the system scope still has its default
    // location.
    QCOMPARE(system_settings_path(),
             QLibraryInfo::location(QLibraryInfo::SettingsPath) + QStringLiteral("/ZOR_Obj_List.ini"));
    const QString site_dir = dir->filePath(QStringLiteral("xdg"));
    QVERIFY(QDir().mkpath(site_dir));
    // Applies to the whole process and not just to this test, which is why the default path is put
    // back at the end.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, site_dir);
    QCOMPARE(system_settings_path(), site_dir + QStringLiteral("/ZOR_Obj_List.ini"));
    write_file(QStringLiteral("xdg/ZOR_Obj_List.ini"), "[link]\npreset_host_3=site-backup:80\n");
    // Without arguments the function finds the files itself, including the real shipped and user
    // files. The check therefore looks for the one host written above and leaves the rest of the
    // list open.
    const ZOR_link_settings settings = read_link_settings();
    QVERIFY(settings.preset_hosts.contains(QStringLiteral("site-backup:80")));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       QLibraryInfo::location(QLibraryInfo::SettingsPath));
}

QTEST_GUILESS_MAIN(TestLinkSettings)
#include "test_link_settings.moc"
