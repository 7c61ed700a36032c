#include "app/link_settings.h"
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"

#include "main_window_driver.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

class TestMenuCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windows_placed();
    void add_object_data();
    void add_object();
    void insert_object_rows();
    void insert_comment_rows();
    void remove_line();
    void clear_list_shows_hidden_list();
    void read_list_shows_list_after_cancel();
    void show_hide_actions();
    void view_actions_redraw_sky();
    void chosen_line_fills_hidden_window();
    void quit_closes_every_window();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    static QWidget *top_level(const char *name) { return top_level_named(name); }
    QListWidget *list_widget() const
    {
        return top_level("ZOR_list")->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
    }
    void fill_form(const QString &name, const QString &ra, const QString &dec, const QString &epoch);
    void trigger(const char *action) { child<QAction>(action)->trigger(); }
    QStringList lines() const;

    std::unique_ptr<MainWindowDriver> driver;
    ZOR_Obj_List *window = nullptr;
};

void TestMenuCommands::initTestCase()
{
    // The files beside the program are named after it.
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
    QStandardPaths::setTestModeEnabled(true);
}

void TestMenuCommands::init()
{
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestMenuCommands::cleanup()
{
    driver->close_window();
    window = nullptr;
    driver.reset();
}

void TestMenuCommands::fill_form(const QString &name, const QString &ra, const QString &dec, const QString &epoch)
{
    child<QLineEdit>("zor_obj_edt")->setText(name);
    child<QLineEdit>("zor_ra_edt")->setText(ra);
    child<QLineEdit>("zor_decl_edt")->setText(dec);
    child<QLineEdit>("zor_epoch_edt")->setText(epoch);
}

QStringList TestMenuCommands::lines() const
{
    QStringList texts;
    for (int i = 0; i < list_widget()->count(); ++i)
        texts << list_widget()->item(i)->text();
    return texts;
}

void TestMenuCommands::windows_placed()
{
    QWidget *list = top_level("ZOR_list");
    QWidget *sky = top_level("ZOR_sky");
    QVERIFY(list->isVisible());
    QVERIFY(sky->isVisible());
    QCOMPARE(list->pos(), QPoint(100, 10));
    QCOMPARE(sky->pos(), QPoint(300, 100));
    QCOMPARE(list->size(), QSize(550, 500));
    QCOMPARE(sky->size(), QSize(550, 550));
    QCOMPARE(sky->windowTitle(), QStringLiteral("ZOR Sky"));
}

void TestMenuCommands::add_object_data()
{
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("line");
    QTest::newRow("object") << "12:30:00" << "-05:00:00" << " 12 30 00    : -05 00 00   ; 2000.0 # Target one";
    QTest::newRow("blanks simplified") << "  12:30:00 " << " -05:00:00" << " 12 30 00    : -05 00 00   ; 2000.0 # Target one";
    QTest::newRow("several signs") << "7:00:00" << "+-7:00" << " 7 00 00     : +-7 00      ; 2000.0 # Target one";
    QTest::newRow("R.A. with a letter") << "h12:30" << "-05:00:00" << "# Target one";
    QTest::newRow("one-character R.A.") << "1" << "-05:00:00" << "# Target one";
    QTest::newRow("empty Decl.") << "12:30:00" << "" << "# Target one";
}

void TestMenuCommands::add_object()
{
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, line);
    fill_form(QStringLiteral("  Target one "), ra, dec, QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    trigger("actionAdd_Object");
    QCOMPARE(lines(), (QStringList{line, line}));
}

void TestMenuCommands::insert_object_rows()
{
    fill_form(QStringLiteral("A"), QStringLiteral("1:0:0"), QStringLiteral("+1:0:0"), QStringLiteral("2000.0"));
    trigger("actionInsert_Object");   // empty list: row 0
    QCOMPARE(lines().size(), 1);
    fill_form(QStringLiteral("B"), QStringLiteral("2:0:0"), QStringLiteral("+2:0:0"), QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    QCOMPARE(list_widget()->currentRow(), 1);
    fill_form(QStringLiteral("C"), QStringLiteral("3:0:0"), QStringLiteral("+3:0:0"), QStringLiteral("2000.0"));
    trigger("actionInsert_Object");   // before the current row
    QVERIFY(lines().at(1).endsWith(QLatin1String("# C")));
    list_widget()->setCurrentRow(-1);
    fill_form(QStringLiteral("D"), QStringLiteral("4:0:0"), QStringLiteral("+4:0:0"), QStringLiteral("2000.0"));
    trigger("actionInsert_Object");   // no current row: row 0
    QVERIFY(lines().at(0).endsWith(QLatin1String("# D")));
    QCOMPARE(lines().size(), 4);
}

void TestMenuCommands::insert_comment_rows()
{
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("  first  "));
    trigger("actionInsert_Comment");
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("second"));
    trigger("actionInsert_Comment");   // before the current (new) line
    QCOMPARE(lines(), (QStringList{"# second", "# first"}));
    list_widget()->setCurrentRow(-1);
    child<QLineEdit>("zor_obj_edt")->clear();
    trigger("actionInsert_Comment");   // no current row: at the top
    QCOMPARE(lines(), (QStringList{"# ", "# second", "# first"}));
}

void TestMenuCommands::remove_line()
{
    trigger("actionRemove_Object");   // empty list: nothing
    QVERIFY(lines().isEmpty());
    child<QLineEdit>("zor_ra_edt")->clear();
    for (const char *text : {"a", "b", "c"}) {
        child<QLineEdit>("zor_obj_edt")->setText(QString::fromLatin1(text));
        trigger("actionAdd_Object");
    }
    list_widget()->setCurrentRow(-1);
    trigger("actionRemove_Object");   // no current row: nothing
    QCOMPARE(lines().size(), 3);
    list_widget()->setCurrentRow(1);
    trigger("actionRemove_Object");
    QCOMPARE(lines(), (QStringList{"# a", "# c"}));
}

void TestMenuCommands::clear_list_shows_hidden_list()
{
    child<QLineEdit>("zor_obj_edt")->setText(QStringLiteral("x"));
    trigger("actionAdd_Object");
    QWidget *list = top_level("ZOR_list");
    list->hide();
    trigger("actionClear_list");
    QVERIFY(list->isVisible());
    QVERIFY(lines().isEmpty());
}

void TestMenuCommands::read_list_shows_list_after_cancel()
{
    QWidget *list = top_level("ZOR_list");
    list->hide();
    bool dialog_seen = false;
    QTimer::singleShot(100, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog_seen = true;
            dialog->reject();
        }
    });
    trigger("actionRead_and_Add_list");
    QVERIFY(dialog_seen);
    QVERIFY(list->isVisible());
    QVERIFY(lines().isEmpty());
}

void TestMenuCommands::show_hide_actions()
{
    QWidget *list = top_level("ZOR_list");
    QWidget *sky = top_level("ZOR_sky");
    trigger("actionZOR_List");
    QVERIFY(!list->isVisible());
    trigger("actionZOR_List");
    QVERIFY(list->isVisible());
    sky->close();   // by its title bar
    trigger("actionZOR_Sky");
    QVERIFY(sky->isVisible());
    trigger("actionZOR_Sky");
    QVERIFY(!sky->isVisible());
    // The visibility window starts hidden.
    QWidget *plan = top_level("ZOR_plan");
    QVERIFY(!plan->isVisible());
    trigger("actionZOR_Visibility");
    QVERIFY(plan->isVisible());
    trigger("actionZOR_Visibility");
    QVERIFY(!plan->isVisible());
}

void TestMenuCommands::view_actions_redraw_sky()
{
    QWidget *sky = top_level("ZOR_sky");
    auto picture = [sky] {
        QImage image(sky->size(), QImage::Format_ARGB32_Premultiplied);
        sky->render(&image);
        return image;
    };
    const QImage start = picture();
    child<QAction>("actionViewZOR")->trigger();   // now unchecked: all sky
    const QImage all_sky = picture();
    QVERIFY(all_sky != start);
    child<QAction>("actionAZGrid")->trigger();    // HA/Decl grid
    QVERIFY(picture() != all_sky);
    child<QAction>("actionViewZOR")->trigger();
    child<QAction>("actionAZGrid")->trigger();
    QCOMPARE(picture(), start);
}

void TestMenuCommands::chosen_line_fills_hidden_window()
{
    fill_form(QStringLiteral("Vega"), QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"), QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    fill_form(QString(), QString(), QString(), QString());
    window->close();   // by its title bar: the list stays
    QVERIFY(top_level("ZOR_list")->isVisible());
    QListWidget *list = list_widget();
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(window->isVisible());
    QCOMPARE(child<QLineEdit>("zor_obj_edt")->text(), QStringLiteral("Vega"));
    QCOMPARE(child<QLineEdit>("zor_ra_edt")->text(), QStringLiteral("18:36:56.3"));
    QCOMPARE(child<QLineEdit>("zor_decl_edt")->text(), QStringLiteral("+38:47:01"));
    QCOMPARE(child<QLineEdit>("zor_epoch_edt")->text(), QStringLiteral("2000.0"));
}

void TestMenuCommands::quit_closes_every_window()
{
    trigger("actionZOR_Visibility");
    QVERIFY(top_level("ZOR_plan")->isVisible());
    trigger("actionQuit");
    QVERIFY(!top_level("ZOR_plan")->isVisible());
    QVERIFY(!window->isVisible());
    QVERIFY(!top_level("ZOR_list")->isVisible());
    QVERIFY(!top_level("ZOR_sky")->isVisible());
}

QTEST_MAIN(TestMenuCommands)
#include "test_menu_commands.moc"
