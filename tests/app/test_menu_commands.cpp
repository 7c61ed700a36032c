/*
 * Drives the main window through its menu actions and checks what becomes of the objects list, the
 * other top-level windows and the files on disk; two tests check the placing of windows on a
 * screen by itself. A typical test fills the form fields, triggers an action by its object name
 * and compares the lines the list widget then holds. An action that opens a modal box or a file
 * dialog does not return until that is closed, so whatever answers it, a ModalBoxCloser or a
 * timer, is set up before the trigger. What survives a restart is tested by running cleanup() and
 * init() in the middle of a test.
 */
#include "app/link_settings.h"
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"

#include "gui/screen_place.h"
#include "list/save_place.h"
#include "base/durations.h"

#include "main_window_driver.h"
#include "modal_box_closer.h"
#include "test_files.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <csignal>
#include <memory>

#include <sys/resource.h>

// Qt Test runs init() and cleanup() around every test function, and around every row of a function
// with a matching _data slot, so each row starts with windows of its own. Widgets and actions are
// found by object name: renaming one in the program breaks these tests when they run, not when
// they are compiled.
class TestMenuCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windows_placed();
    void position_on_screen_data();
    void position_on_screen();
    void title_bar_kept_on_screen();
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
    void quit_with_unsaved_edits_data();
    void quit_with_unsaved_edits();
    void quit_stays_when_its_save_fails();
    void closing_the_window_asks_too();
    void unsaved_follows_the_list();
    void terminal_signal_keeps_unsaved_list();
    void quit_while_a_save_is_under_way_data();
    void quit_while_a_save_is_under_way();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    static QWidget *top_level(const char *name) { return top_level_named(name); }
    // Looked up again at each call, because init() builds new windows and a kept pointer would
    // outlive them. The list window must exist, even if hidden, as the result of top_level() is
    // used without a check.
    QListWidget *list_widget() const
    {
        return top_level("ZOR_list")->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
    }
    void fill_form(const QString &name, const QString &ra, const QString &dec, const QString &epoch);
    // QAction::trigger() does nothing for a disabled action, so a test that needs an effect has to
    // check for it afterwards.
    void trigger(const char *action) { child<QAction>(action)->trigger(); }
    // A copy of the list's texts from top to bottom, which stays as it was when the list changes
    // later; tests keep one to compare with a file written afterwards.
    QStringList lines() const;

    // Owned here and replaced for each test; the window pointer below is taken from it and is
    // valid only between init() and cleanup().
    std::unique_ptr<MainWindowDriver> driver;
    ZOR_Obj_List *window = nullptr;
};

void TestMenuCommands::initTestCase()
{
    // The files beside the program are named after it.
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
    // Test mode sends the standard settings and data locations to separate test folders, so a run
    // leaves the user's own files there alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMenuCommands::init()
{
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestMenuCommands::cleanup()
{
    // The window is closed while the driver still exists, and the plain pointer is cleared before
    // the driver goes, so it never points to a deleted window.
    driver->close_window();
    window = nullptr;
    driver.reset();
}

// Sets the four fields as given, blanks included; trimming and checking are left to the action
// triggered next, which is what the tests look at.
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

// The list ends at 100 + 550 = 650 across and fits in 800. The sky view would start at (300, 100)
// and end at 850 and 650, past both edges, so both of its coordinates must come out smaller.
void TestMenuCommands::windows_placed()
{
    QWidget *list = top_level("ZOR_list");
    QWidget *sky = top_level("ZOR_sky");
    QVERIFY(list->isVisible());
    QVERIFY(sky->isVisible());
    // On this 800 x 600 screen the list fits where it is placed; the sky
    // view, 850 pixels wide and 650 high there, is moved inside.
    const QRect available = list->screen()->availableGeometry();
    QCOMPARE(available, QRect(0, 0, 800, 600));
    QCOMPARE(list->pos(), QPoint(100, 10));
    QVERIFY(sky->pos().x() < 300 && sky->pos().y() < 100);
    // So is the visibility window, whenever it is shown.
    trigger("actionZOR_Visibility");
    QWidget *plan = top_level("ZOR_plan");
    for (QWidget *window : {list, sky, plan})
        QVERIFY2(available.contains(window->frameGeometry()), window->objectName().toLatin1());
    // At (500, 500) the plan window is pushed towards the lower right corner and hidden there.
    // Showing it again must bring its whole frame back inside, so the placing has to happen at
    // each show and not just at the first.
    plan->move(500, 500);
    plan->hide();
    trigger("actionZOR_Visibility");
    QVERIFY(available.contains(plan->frameGeometry()));
    QCOMPARE(list->size(), QSize(550, 500));
    QCOMPARE(sky->size(), QSize(550, 550));
    QCOMPARE(sky->windowTitle(), QStringLiteral("ZOR Sky"));
}

// Each row gives a window's frame, the usable part of the screen and the top-left corner expected.
// A frame past the far edge moves back by just the excess: the small screen ends at 27 + 741 =
// 768, so a frame 490 high goes to 768 - 490 = 278, and one 550 wide to 1366 - 550 = 816. If the
// frame is larger than the screen, the top-left corner wins, which keeps the title bar in reach.
void TestMenuCommands::position_on_screen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect large(0, 0, 1920, 1050);
    const QRect small(0, 27, 1366, 741);   // 1366 x 768 under a top panel
    QTest::newRow("list, large screen") << QRect(100, 10, 550, 530) << large << QPoint(100, 10);
    QTest::newRow("sky, large screen") << QRect(300, 100, 550, 580) << large << QPoint(300, 100);
    QTest::newRow("list's title bar above a small screen") << QRect(100, 10, 550, 530) << small << QPoint(100, 27);
    QTest::newRow("bottom below a small screen") << QRect(300, 300, 720, 490) << small << QPoint(300, 278);
    QTest::newRow("beyond the right edge") << QRect(1000, 100, 550, 580) << small << QPoint(816, 100);
    QTest::newRow("left of the screen") << QRect(-50, 100, 550, 580) << small << QPoint(0, 100);
    QTest::newRow("larger than the screen: top-left inside") << QRect(10, 10, 1400, 800) << small << QPoint(0, 27);
}

void TestMenuCommands::position_on_screen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    // The leading :: is needed, since the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::position_on_screen(frame, available), placed);
}

// However a watched window comes to stand above the screen (a frame known
// only after it was placed), it comes down to the screen's top; pushed
// beside or below the screen it stays.
void TestMenuCommands::title_bar_kept_on_screen()
{
    QWidget window;
    ZOR_screen_keeper keeper;
    keeper.watch(&window);
    window.resize(300, 200);
    window.show();
    // The window must really be on the screen before it is moved, because its frame, and with it
    // the height of the title bar, is known only then.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // 30 pixels above the top edge: once the events are handled the top must be at the edge, with
    // the 40 pixels from the left unchanged, so only the height is corrected.
    window.move(available.left() + 40, available.top() - 30);
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(available.left() + 40, available.top()));
    // The opposite case: 100 pixels past the left edge and with just the upper part above the
    // bottom. The title bar can still be grasped, so the position must be left alone.
    window.move(available.left() - 100, available.bottom() - 50);
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().top(), available.bottom() - 50);
    QVERIFY(window.frameGeometry().left() < available.left());
}

// In a good line each coordinate has its colons turned into blanks and is padded to 12 characters:
// 12:30:00 becomes "12 30 00" and four blanks, 7:00:00 becomes "7 00 00" and five. Signs are not
// checked, so "+-7:00" goes through as it is. If either coordinate is refused, the entry is not
// dropped but becomes a comment line with the name alone.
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
    // Added twice on purpose: an equal line is not merged with the first or refused, so the list
    // must hold both.
    trigger("actionAdd_Object");
    QCOMPARE(lines(), (QStringList{line, line}));
}

// The names show where each line went: A alone, then B added at the end, C put before B, and D on
// top, which gives D, A, C, B. Add makes its new line the current one, and the insertion of C
// relies on that.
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

// Each new comment becomes the current line, so comments inserted one after another stand in
// reverse order. The name is trimmed, and an empty one still gives a line, "# " with its blank.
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
    // Without an R.A. Add Object writes only a comment line, which keeps the expected texts as
    // short as "# a".
    child<QLineEdit>("zor_ra_edt")->clear();
    for (const char *text : {"a", "b", "c"}) {
        child<QLineEdit>("zor_obj_edt")->setText(QString::fromLatin1(text));
        trigger("actionAdd_Object");
    }
    list_widget()->setCurrentRow(-1);
    trigger("actionRemove_Object");   // no current row: nothing
    QCOMPARE(lines().size(), 3);
    // Row 1 of a, b, c is b. A middle line is taken so that removing the first or the last one
    // instead would show.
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
    // Set before the action, which returns only when its file dialog is closed; the timer fires
    // inside the dialog's own event loop. The flag proves that a dialog did come up, as an empty
    // list alone would also result if none had.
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
    // Closed without its menu action, so the next trigger must show the window. An action that
    // merely flipped a state of its own would get out of step here and hide it instead.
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
    // So does the tonight table.
    QWidget *tonight = top_level("ZOR_tonight");
    QVERIFY(!tonight->isVisible());
    trigger("actionZOR_Tonight");
    QVERIFY(tonight->isVisible());
    QCOMPARE(tonight->windowTitle(), QStringLiteral("ZOR Tonight"));
    trigger("actionZOR_Tonight");
    QVERIFY(!tonight->isVisible());
    // The find window starts hidden and comes forward at its action.
    QWidget *find = top_level("ZOR_find");
    QVERIFY(!find->isVisible());
    trigger("actionZOR_Find");
    QVERIFY(find->isVisible());
    QCOMPARE(find->windowTitle(), QStringLiteral("ZOR Find"));
    // So does the night log.
    QWidget *log = top_level("ZOR_log_window");
    QVERIFY(!log->isVisible());
    trigger("actionZOR_Night_Log");
    QVERIFY(log->isVisible());
    QCOMPARE(log->windowTitle(), QStringLiteral("ZOR Night Log"));
}

void TestMenuCommands::view_actions_redraw_sky()
{
    QWidget *sky = top_level("ZOR_sky");
    // Paints the widget into an image as it stands at the moment of the call, so the pictures can
    // be compared without looking at the screen.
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
    // With both actions back in their first state the picture must match pixel for pixel. Anything
    // else in the view that changed during the test, such as a running clock, would make this
    // fail.
    QCOMPARE(picture(), start);
}

void TestMenuCommands::chosen_line_fills_hidden_window()
{
    fill_form(QStringLiteral("Vega"), QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"), QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    // The fields are emptied so that the texts checked below can only have come from the list
    // line.
    fill_form(QString(), QString(), QString(), QString());
    // By its title bar, the edit discarded: the list stays.
    ModalBoxCloser closer;
    // The added line counts as an unsaved edit, so closing the window asks first. Without a
    // prepared answer the box would stay open and close() would not return.
    closer.arm(0, QMessageBox::Discard);
    window->close();
    QVERIFY(closer.seen);
    QVERIFY(top_level("ZOR_list")->isVisible());
    QListWidget *list = list_widget();
    // The signal is emitted directly, which tests what the main window does with a chosen line
    // without needing mouse positions. The line holds the coordinates with blanks, so the colons
    // have to be put back on the way to the form.
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(window->isVisible());
    QCOMPARE(child<QLineEdit>("zor_obj_edt")->text(), QStringLiteral("Vega"));
    QCOMPARE(child<QLineEdit>("zor_ra_edt")->text(), QStringLiteral("18:36:56.3"));
    QCOMPARE(child<QLineEdit>("zor_decl_edt")->text(), QStringLiteral("+38:47:01"));
    QCOMPARE(child<QLineEdit>("zor_epoch_edt")->text(), QStringLiteral("2000.0"));
}

// These four windows start hidden, so they are opened and checked first; otherwise finding them
// hidden after Quit would prove nothing.
void TestMenuCommands::quit_closes_every_window()
{
    trigger("actionZOR_Visibility");
    trigger("actionZOR_Tonight");
    trigger("actionZOR_Find");
    trigger("actionZOR_Night_Log");
    QVERIFY(top_level("ZOR_plan")->isVisible());
    QVERIFY(top_level("ZOR_tonight")->isVisible());
    QVERIFY(top_level("ZOR_find")->isVisible());
    QVERIFY(top_level("ZOR_log_window")->isVisible());
    trigger("actionQuit");
    QVERIFY(!top_level("ZOR_log_window")->isVisible());
    QVERIFY(!top_level("ZOR_plan")->isVisible());
    QVERIFY(!top_level("ZOR_tonight")->isVisible());
    QVERIFY(!top_level("ZOR_find")->isVisible());
    QVERIFY(!window->isVisible());
    QVERIFY(!top_level("ZOR_list")->isVisible());
    QVERIFY(!top_level("ZOR_sky")->isVisible());
}

void TestMenuCommands::quit_with_unsaved_edits_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");   // the box's button, NoButton when no box may show
    QTest::addColumn<bool>("quits");
    QTest::newRow("nothing unsaved") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("Discard") << true << int(QMessageBox::Discard) << true;
    QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("Save") << true << int(QMessageBox::Save) << true;
}

// File > Quit with unsaved edits asks Save / Discard / Cancel; Cancel leaves
// every window as it was, Save writes the list first.
void TestMenuCommands::quit_with_unsaved_edits()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, quits);
    if (edited) {
        fill_form(QStringLiteral("Vega"), QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"), QStringLiteral("2000.0"));
        trigger("actionAdd_Object");
    }
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("kept.lst"));
    bool dialog_seen = false;
    ModalBoxCloser closer;
    // Left unarmed when no question is expected, so closer.seen stays false and the comparison
    // below covers that case too.
    if (answer != QMessageBox::NoButton)
        closer.arm(0, QMessageBox::StandardButton(answer));
    if (answer == QMessageBox::Save) {
        // The save dialog follows the box: the name typed and confirmed
        // once it is up, as the observer would.
        auto *watch = new QTimer(window);
        connect(watch, &QTimer::timeout, watch, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (name && name->isVisible()) {
                dialog_seen = true;
                name->setText(saved);
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        watch->start(100);
    }
    // Taken before Quit, as the text the saved file must hold: the lines joined by newlines, with
    // one more after the last, in UTF-8.
    const QStringList before = lines();
    trigger("actionQuit");
    // Save: the program quits once the list's file is written.
    if (answer == QMessageBox::Save)
        QVERIFY(wait_until([&] { return !window->isVisible(); }));
    QCOMPARE(closer.seen, answer != QMessageBox::NoButton);
    if (closer.seen)
        QCOMPARE(closer.text, QStringLiteral("The objects list has changes that are not saved."));
    QCOMPARE(!window->isVisible(), quits);
    QCOMPARE(!top_level("ZOR_list")->isVisible(), quits);
    QCOMPARE(!top_level("ZOR_sky")->isVisible(), quits);
    if (answer == QMessageBox::Save) {
        QVERIFY(dialog_seen);
        QVERIFY(!QApplication::activeModalWidget());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), (before.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        QVERIFY(before.first().endsWith(QLatin1String("# Vega")));
    }
}

// Quit, Save, and the save fails (here a file size limit, as a full disk
// would): the reason is shown, nothing closes, and the list stays unsaved.
void TestMenuCommands::quit_stays_when_its_save_fails()
{
    fill_form(QStringLiteral("Vega"), QStringLiteral("18:36:56.3"), QStringLiteral("+38:47:01"), QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.lst"));
    rlimit saved_limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and that is what the program has to
    // report.
    const auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
    ModalBoxCloser question;
    question.arm(0, QMessageBox::Save);
    ModalBoxCloser failure;
    auto *watch = new QTimer(window);
    connect(watch, &QTimer::timeout, watch, [&, watch] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !name->isVisible())
            return;
        // Stopped at the first dialog found, so that later ticks do not lower the limit or type
        // the name again.
        watch->stop();
        rlimit small_limit = saved_limit;
        // Only the soft limit is lowered, since a process may raise that again up to the hard
        // limit without special rights. It holds for every file the process writes, so it is set
        // just before the name is confirmed and restored as soon as the failure has been seen.
        small_limit.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &small_limit);
        // Armed only now, when the question is already answered, so this closer meets the box
        // about the failure and not the question.
        failure.arm();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    watch->start(50);
    trigger("actionQuit");
    QVERIFY(wait_until([&] { return failure.seen; }, 15000));
    ::setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, saved_signal);
    QVERIFY(question.seen);
    QVERIFY2(failure.text.startsWith(QStringLiteral("Cannot save the objects list\n") + path), qPrintable(failure.text));
    QVERIFY(wait_until([&] { return !QApplication::activeModalWidget(); }));
    QVERIFY(window->isVisible());
    QVERIFY(top_level("ZOR_list")->isVisible());
    QVERIFY(static_cast<ZOR_list *>(top_level("ZOR_list"))->has_unsaved_edits());
    // The failed save must not leave a cut-off file under the chosen name.
    QVERIFY(!QFile::exists(path));
}

void TestMenuCommands::closing_the_window_asks_too()
{
    trigger("actionInsert_Comment");
    ModalBoxCloser closer;
    closer.arm(0, QMessageBox::Cancel);
    // close() returns false when the window refuses to close, which is how Cancel shows here. The
    // edit is then still unsaved, so the second close() asks again and the closer has to be armed
    // anew.
    QVERIFY(!window->close());
    QVERIFY(closer.seen);
    QVERIFY(window->isVisible());
    closer.arm(0, QMessageBox::Discard);
    QVERIFY(window->close());
}

// The list is unsaved after an edit or a file read into lines already there,
// and saved again after a save, a clear, or a file read into an empty list.
void TestMenuCommands::unsaved_follows_the_list()
{
    // The cast is not checked: the window of this name has to be a ZOR_list.
    auto *list = static_cast<ZOR_list *>(top_level("ZOR_list"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.lst"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Vega 18:36:56.3 +38:47:01 2000.0\n");
    file.close();
    QVERIFY(read_and_wait(list, path));
    QVERIFY(!list->has_unsaved_edits());
    // The same one-line file again: the list now has two lines while the file has one, so they no
    // longer agree and the list counts as unsaved.
    QVERIFY(read_and_wait(list, path));
    QVERIFY(list->has_unsaved_edits());
    QVERIFY(save_and_wait(list, path));
    QVERIFY(!list->has_unsaved_edits());
    list->remove_line(0);
    QVERIFY(list->has_unsaved_edits());
    trigger("actionClear_list");
    QVERIFY(!list->has_unsaved_edits());
    // A failed save leaves it unsaved.
    trigger("actionInsert_Comment");
    ModalBoxCloser closer;
    closer.arm();
    // The folder does not exist, so the file cannot be created. The closer is armed first because
    // the failure is reported in a box.
    QVERIFY(!save_and_wait(list, folder.filePath(QStringLiteral("no/such/folder/b.lst"))));
    QVERIFY(closer.seen);
    QVERIFY(list->has_unsaved_edits());
}

void TestMenuCommands::quit_while_a_save_is_under_way_data()
{
    QTest::addColumn<bool>("by_signal");
    QTest::newRow("File > Quit") << false;
    QTest::newRow("terminal signal") << true;
}

// A Quit while a save's snapshot is being taken lets the save finish first:
// the file holds the edited list, and nothing is asked or kept for recovery.
void TestMenuCommands::quit_while_a_save_is_under_way()
{
    QFETCH(bool, by_signal);
    ZOR_durations shortened = test_durations();
    shortened.reading_slice_ms = 0;   // a pause after every 1024 lines
    set_durations(shortened);
    // Runs on every way out, including the early return of a failed QVERIFY, so the shortened
    // durations do not reach the tests that follow.
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    auto *list = static_cast<ZOR_list *>(top_level("ZOR_list"));
    QTemporaryDir folder;
    // The list must be much longer than 1024 lines, or the snapshot would be over before its first
    // pause and the quit could not fall into it.
    const QString path = write_test_file(folder, QStringLiteral("many.lst"), catalogue(10000));
    QVERIFY(read_and_wait(list, path));
    trigger("actionInsert_Comment");
    const QStringList edited = lines();
    // A file left by an earlier test would spoil the check below that none was written.
    QFile::remove(recovery_file_path());

    ModalBoxCloser closer;
    // Armed as a trap: no box may come, but if one did it would be answered and noted in
    // closer.seen, and the test would fail instead of hanging.
    closer.arm(0, QMessageBox::Discard);
    bool quit_meanwhile = false;
    // A timer of 0 ms fires as soon as the event loop runs again, which is in a pause of the save
    // started below. That quit_meanwhile is set when the save returns shows that the quit did not
    // come after it.
    QTimer::singleShot(0, [&] {
        quit_meanwhile = true;
        if (by_signal)
            window->quit_at_once();
        else
            trigger("actionQuit");
    });
    QVERIFY(save_and_wait(list, path));
    QVERIFY(quit_meanwhile);
    QVERIFY(!closer.seen);
    QVERIFY(!window->isVisible());
    QVERIFY(!list->has_unsaved_edits());
    QVERIFY(!QFile::exists(recovery_file_path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (edited.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// SIGTERM quits at once; the unsaved list goes into the recovery file
// first, byte for byte, and the next start offers it back.
void TestMenuCommands::terminal_signal_keeps_unsaved_list()
{
    const QString recovery = recovery_file_path();
    QFile::remove(recovery);
    // Nothing unsaved: no recovery file.
    window->quit_at_once();
    QVERIFY(!window->isVisible());
    QVERIFY(!QFile::exists(recovery));

    // Stands for ending the program and starting it again: the windows are new, and only what is
    // on disk carries over.
    cleanup();
    init();
    // One object and one comment, so the recovery file is checked for both kinds of line.
    fill_form(QStringLiteral("M 31"), QStringLiteral("00:42:44.3"), QStringLiteral("+41:16:09"), QStringLiteral("2000.0"));
    trigger("actionAdd_Object");
    trigger("actionInsert_Comment");
    const QStringList edited = lines();
    window->quit_at_once();
    QVERIFY(!window->isVisible());
    QFile file(recovery);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (edited.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();

    cleanup();
    init();
    QVERIFY(child<QAction>("actionRead_recovered_list")->isEnabled());
    QVERIFY(driver->status().contains(QStringLiteral("File > Read recovered list")));
    trigger("actionRead_recovered_list");
    // Read away from the window's thread: the entry goes once it is in.
    QVERIFY(wait_until([&] { return !child<QAction>("actionRead_recovered_list")->isEnabled(); }));
    QCOMPARE(lines(), edited);
    // Lines read back from recovery are in no file of the user's choice yet, so they still count
    // as unsaved, unlike a file read into an empty list.
    QVERIFY(static_cast<ZOR_list *>(top_level("ZOR_list"))->has_unsaved_edits());
    QVERIFY(!QFile::exists(recovery));
    QVERIFY(!child<QAction>("actionRead_recovered_list")->isEnabled());
    // Read back, it is offered no more.
    cleanup();
    init();
    QVERIFY(!child<QAction>("actionRead_recovered_list")->isEnabled());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenuCommands)
#include "test_menu_commands.moc"
