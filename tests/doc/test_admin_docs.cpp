// What an administrator reads: the manual pages name every setting the
// shipped files hold, and the settings files in the order they apply.

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

// Gives an empty text when the file cannot be opened. Each caller then fails on its own check: an
// empty page, an index of -1 or a text not found.
QString text_of(const QString &relative)
{
    QFile file(QStringLiteral(ZOR_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A manual page escapes its hyphens.
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

} // namespace

class TestAdminDocs : public QObject
{
    Q_OBJECT

private slots:
    void every_key_in_the_manual_page_data();
    void every_key_in_the_manual_page();
    void settings_files_in_order();
    void shipped_settings_name_the_site_file();
};

void TestAdminDocs::every_key_in_the_manual_page_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("word");
    // The rows come from the shipped file itself, so a key added there gets its own row and fails
    // until the manual page names it.
    QSettings program(QStringLiteral(ZOR_SOURCE_DIR "/data/ZOR_Obj_List.ini"), QSettings::IniFormat);
    program.beginGroup(QStringLiteral("link"));
    for (const QString &key : program.childKeys())
        QTest::newRow(qPrintable(key)) << "data/man/ZOR_Obj_List.1" << key;
    QSettings simulator(QStringLiteral(ZOR_SOURCE_DIR "/data/zor_tcs_sim.ini"), QSettings::IniFormat);
    simulator.beginGroup(QStringLiteral("levels"));
    for (const QString &key : simulator.childKeys()) {
        // One value can hold several passwords: the text "a, b" gives the words "a" and "b". Both
        // rows bear the same key, so the failure message prints the word to tell them apart.
        for (const QString &password : simulator.value(key).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            QTest::newRow(qPrintable(QStringLiteral("simulator password of ") + key)) << "data/man/zor_tcs_sim.1"
                                                                                     << password.trimmed();
    }
}

void TestAdminDocs::every_key_in_the_manual_page()
{
    QFETCH(QString, page);
    QFETCH(QString, word);
    const QString text = text_of(page);
    QVERIFY2(!text.isEmpty(), qPrintable(page));
    // The boundaries on both sides keep a longer word from standing in for the key, as "ports"
    // would for "port". escape() makes any special character in the word literal.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"))),
             qPrintable(word));
}

void TestAdminDocs::settings_files_in_order()
{
    const QString text = text_of(QStringLiteral("data/man/ZOR_Obj_List.1"));
    const int shipped = text.indexOf(QLatin1String("/usr/lib/ZOR_Obj_List/ZOR_Obj_List.ini"));
    const int site = text.indexOf(QLatin1String("/etc/xdg/ZOR_Obj_List.ini"));
    const int user = text.indexOf(QLatin1String("~/.config/ZOR_Obj_List.ini"));
    // indexOf() gives -1 for a path that is absent. Only the first needs its own test: the
    // comparisons that follow fail for a -1 in either of the others.
    QVERIFY(shipped >= 0 && site > shipped && user > site);
}

void TestAdminDocs::shipped_settings_name_the_site_file()
{
    const QString text = text_of(QStringLiteral("data/ZOR_Obj_List.ini"));
    QVERIFY(text.contains(QLatin1String("/etc/xdg/ZOR_Obj_List.ini")));
    QVERIFY(text.contains(QLatin1String("~/.config/ZOR_Obj_List.ini")));
}

QTEST_APPLESS_MAIN(TestAdminDocs)
#include "test_admin_docs.moc"
