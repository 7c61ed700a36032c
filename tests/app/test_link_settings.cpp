#include "app/link_settings.h"

#include "std_capture.h"

#include <QtTest>

class TestLinkSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void read_data();
    void read();
    void missing_shipped_file_is_reported();
    void shipped_file_beside_program();

private:
    QString write_file(const QString &name, const QByteArray &contents);
    QScopedPointer<QTemporaryDir> dir;
};

void TestLinkSettings::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

QString TestLinkSettings::write_file(const QString &name, const QByteArray &contents)
{
    const QString path = dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestLinkSettings::read_data()
{
    const QByteArray shipped =
        "[link]\ndefault_password=abc\npreset_host_1=127.0.0.1:18471\n"
        "preset_host_2=tcs-a:80\npreset_host_3=tcs-b\n";
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("shipped only") << shipped << QByteArray()
        << "abc" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
    QTest::newRow("user overrides the password only") << shipped
        << QByteArray("[link]\ndefault_password=xyz\n")
        << "xyz" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
    QTest::newRow("user overrides one host") << shipped
        << QByteArray("[link]\npreset_host_2=other:8080\n")
        << "abc" << QStringList{"127.0.0.1:18471", "other:8080", "tcs-b"};
    QTest::newRow("an emptied host is left out") << shipped
        << QByteArray("[link]\npreset_host_1=\n")
        << "abc" << QStringList{"tcs-a:80", "tcs-b"};
    QTest::newRow("keys outside the group are not read") << shipped
        << QByteArray("default_password=zzz\n")
        << "abc" << QStringList{"127.0.0.1:18471", "tcs-a:80", "tcs-b"};
}

void TestLinkSettings::read()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, user);
    QFETCH(QString, password);
    QFETCH(QStringList, hosts);
    const QString shipped_path = write_file(QStringLiteral("shipped.ini"), shipped);
    const QString user_path = user.isNull() ? dir->filePath(QStringLiteral("absent.ini"))
                                            : write_file(QStringLiteral("user.ini"), user);
    const ZOR_link_settings settings = read_link_settings(shipped_path, user_path);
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
        StdCapture capture;
        settings = read_link_settings(missing, user);
        err = capture.err();
    }
    QCOMPARE(err, QByteArray("Settings file not found: ") + missing.toLocal8Bit() + '\n');
    QVERIFY(!err.contains("qwe"));
    QCOMPARE(settings.default_password, QStringLiteral("qwe"));
    QVERIFY(settings.preset_hosts.isEmpty());
}

// The file the build places beside the program is what observers start with.
void TestLinkSettings::shipped_file_beside_program()
{
    const QString path = QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List.ini");
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const ZOR_link_settings settings =
        read_link_settings(path, dir->filePath(QStringLiteral("absent.ini")));
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z]{3}$")).match(settings.default_password).hasMatch());
    QCOMPARE(settings.preset_hosts.size(), 3);
    QVERIFY(QRegularExpression(QStringLiteral("^127\\.0\\.0\\.1:\\d+$")).match(settings.preset_hosts.first()).hasMatch());
}

QTEST_GUILESS_MAIN(TestLinkSettings)
#include "test_link_settings.moc"
