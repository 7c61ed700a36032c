/*
 * Drives the real main window to the other language, back to English and over again, comparing the
 * texts on the windows and the lines printed at each step. The scenario named in the environment
 * decides which lines and texts are expected. init() builds the window through a driver that
 * collects the output, and trigger_switch() returns just the lines that one switch added. The
 * steps build on each other: what the first switch found decides what the last one prints.
 */
#include "app/zor_obj_list.h"

#include "main_window_driver.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

// Run once per scenario, from a folder that holds only that scenario's files
// beside the program, with the system locale set through the environment.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switch_there_and_back();

private:
    QStringList trigger_switch();
    QString text_of(const char *name) const;
    static QWidget *top_level(const char *name) { return top_level_named(name); }
    void check_english(const QString &level_label);

    QString scenario;
    std::unique_ptr<MainWindowDriver> driver;
    // Borrowed from the driver: use it only between init() and cleanup().
    ZOR_Obj_List *window = nullptr;
    // What the program printed while it started, before any switch.
    QStringList start_lines;
};

void TestLanguage::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
    // Moves the standard folders to test locations, away from the settings of the user who runs
    // the test.
    QStandardPaths::setTestModeEnabled(true);
    scenario = qEnvironmentVariable("ZOR_LANGUAGE_SCENARIO");
    // A failure here makes Qt Test skip the test functions, so nothing runs with an unknown set of
    // files.
    QVERIFY2(!scenario.isEmpty(), "ZOR_LANGUAGE_SCENARIO is not set");
}

void TestLanguage::init()
{
    driver.reset(new MainWindowDriver);
    window = driver->window();
    start_lines = QString::fromLocal8Bit(driver->out()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestLanguage::cleanup()
{
    driver->close_window();
    driver.reset();
}

// Reads the "text" property, so labels and buttons are handled alike. A missing object ends the
// whole run, because QVERIFY cannot be used in a function that returns a value.
QString TestLanguage::text_of(const char *name) const
{
    QObject *object = window->findChild<QObject *>(QString::fromLatin1(name));
    if (!object)
        qFatal("no %s", name);
    return object->property("text").toString();
}

QStringList TestLanguage::trigger_switch()
{
    // driver->out() holds everything printed so far, so its size before the switch marks where the
    // new output begins. The size is in bytes, hence the cut comes before the decoding.
    const int before = driver->out().size();
    window->findChild<QAction *>(QStringLiteral("actionNatLang"))->trigger();
    // With empty parts skipped, a switch that prints nothing gives an empty list, as the way back
    // to English must.
    return QString::fromLocal8Bit(driver->out().mid(before)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A failed comparison returns only from this function; the caller carries on, though the test
// counts as failed.
void TestLanguage::check_english(const QString &level_label)
{
    QCOMPARE(text_of("zor_get_btn"), QStringLiteral("Get from ZOR"));
    QCOMPARE(window->findChild<QMenu *>(QStringLiteral("menuFile"))->title(), QStringLiteral("File"));
    QCOMPARE(text_of("zor_level_lab"), level_label);
    QCOMPARE(top_level("ZOR_list")->findChild<QPushButton *>(QStringLiteral("zor_get_lst_btn"))->text(),
             QStringLiteral("Read .lst file"));
    QCOMPARE(top_level("ZOR_sky")->windowTitle(), QStringLiteral("ZOR Sky"));
    QCOMPARE(top_level("ZOR_tonight")->windowTitle(), QStringLiteral("ZOR Tonight"));
    QCOMPARE(top_level("ZOR_tonight")->findChild<QTableView *>()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Name"));
    QCOMPARE(top_level("ZOR_help")->windowTitle(), QStringLiteral("ZOR_Obj_List manual"));
    QVERIFY(static_cast<QTextEdit *>(top_level("ZOR_about"))->toPlainText().contains(QStringLiteral("Author: ")));
    QVERIFY(static_cast<QTextBrowser *>(top_level("ZOR_help"))->toPlainText().contains(QStringLiteral("the observer's manual")));
}

void TestLanguage::switch_there_and_back()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString locale = QLocale::system().name();
    const QString translations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // The first two lines are for Qt's own translations. Either result is accepted, since it
    // depends on what is installed on the machine. The other two lines are only counted.
    QCOMPARE(start_lines.size(), 4);
    // \Q and \E make the pattern take the path literally, so a dot in it matches only a dot.
    QVERIFY(QRegularExpression(QStringLiteral("^\\Q%1/qt_%2\\E (Ok!|Fail\\.\\.\\.)$").arg(translations, locale))
                .match(start_lines.at(0)).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^\\Q%1/qtbase_%2\\E (Ok!|Fail\\.\\.\\.)$").arg(translations, locale))
                .match(start_lines.at(1)).hasMatch());
    check_english(QStringLiteral("Passwd Level = ? "));

    const QString own = dir + QStringLiteral("/ZOR_Obj_List_") + locale + QStringLiteral(".qm");
    const QString russian = dir + QStringLiteral("/ZOR_Obj_List_ru_RU.qm");
    const QString no_manual = QStringLiteral("No Help-file for System locale ") + locale
                              + QStringLiteral("... Trying Russian one...");
    QStringList expected;
    bool russian_texts = true;
    QString manual_phrase = QStringLiteral("руководство наблюдателя");
    if (scenario == QLatin1String("ru")) {
        // Here the file for the system locale is the Russian one, so the first attempt succeeds
        // and no fallback is announced.
        expected = QStringList{russian + QStringLiteral(" Ok!")};
    } else if (scenario == QLatin1String("de")) {
        // There is no translation for the locale and no manual either, so both fall back to
        // Russian and each fallback is reported.
        expected = QStringList{own + QStringLiteral(" Fail..."), QStringLiteral("Trying Russian... "),
                               russian + QStringLiteral(" Ok!"), no_manual};
    } else if (scenario == QLatin1String("en")) {
        // The translation falls back as for "de", but a manual for the locale exists: the line
        // about the manual is missing and the manual stays English while the windows turn Russian.
        expected = QStringList{own + QStringLiteral(" Fail..."), QStringLiteral("Trying Russian... "),
                               russian + QStringLiteral(" Ok!")};
        manual_phrase = QStringLiteral("the observer's manual");   // the manual named for en_US
    } else {
        expected = QStringList{own + QStringLiteral(" Fail..."), QStringLiteral("Trying Russian... "),
                               russian + QStringLiteral(" Fail...")};
        // The window texts stay English, yet manual_phrase keeps its Russian value: the manual
        // does not depend on the translation being loaded.
        russian_texts = false;
    }
    QCOMPARE(trigger_switch(), expected);

    auto *help = static_cast<QTextBrowser *>(top_level("ZOR_help"));
    // A failure shows just the first 80 characters, enough to tell which manual was loaded.
    QVERIFY2(help->toPlainText().contains(manual_phrase), qPrintable(help->toPlainText().left(80)));
    if (russian_texts) {
        QCOMPARE(text_of("zor_get_btn"), QStringLiteral("Взять из ZOR"));
        QCOMPARE(window->findChild<QMenu *>(QStringLiteral("menuFile"))->title(), QStringLiteral("Файл"));
        // No level was reported: "?" in the new language, not a level 0.
        QCOMPARE(text_of("zor_level_lab"), QStringLiteral("Уровень пароля = ? "));
        QCOMPARE(top_level("ZOR_list")->findChild<QPushButton *>(QStringLiteral("zor_get_lst_btn"))->text(),
                 QStringLiteral("Читать .lst"));
        QCOMPARE(top_level("ZOR_sky")->windowTitle(), QStringLiteral("Небо ZOR"));
        QCOMPARE(top_level("ZOR_tonight")->windowTitle(), QStringLiteral("ZOR: эта ночь"));
        QCOMPARE(top_level("ZOR_find")->windowTitle(), QStringLiteral("Поиск ZOR"));
        // The column header comes from the table's model and not from a widget, so it needs its
        // own check that the switch reached it.
        QCOMPARE(top_level("ZOR_tonight")->findChild<QTableView *>()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Имя"));
        QCOMPARE(top_level("ZOR_help")->windowTitle(), QStringLiteral("Руководство ZOR_Obj_List"));
        const QString about = static_cast<QTextEdit *>(top_level("ZOR_about"))->toPlainText();
        QVERIFY(about.contains(QStringLiteral("Автор: группа программного обеспечения ZOR")));
        QVERIFY(about.contains(QStringLiteral("Программа предназначена для наблюдений на телескопе ZOR.")));
        QVERIFY(about.startsWith(QStringLiteral("\nZOR_Obj_List")) || about.contains(QStringLiteral("ZOR_Obj_List\n")));
    } else {
        // Without a translation the first switch must leave the English texts as they were.
        QCOMPARE(text_of("zor_get_btn"), QStringLiteral("Get from ZOR"));
        QCOMPARE(text_of("zor_level_lab"), QStringLiteral("Passwd Level = ? "));
    }
    // Fixed texts stay as they are.
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("actionViewZOR"))->toolTip(),
             QStringLiteral("View like ZOR (or Sky)"));

    // Back to English: nothing is printed.
    QCOMPARE(trigger_switch(), QStringList());
    // The level label must be back to the exact text it had at the start, with "?" and not a
    // number.
    check_english(QStringLiteral("Passwd Level = ? "));

    // Again: once Russian stood in, it is tried directly; with no translation
    // at all (here the system language is Russian) the same attempts repeat.
    QStringList again = expected;
    // mid(2) drops the failed attempt and the "Trying Russian" line. For "de" that leaves the
    // Russian file and the missing manual, for "en" the Russian file alone. For "ru" the single
    // line simply repeats.
    if (scenario == QLatin1String("de") || scenario == QLatin1String("en"))
        again = expected.mid(2);
    QCOMPARE(trigger_switch(), again);
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
