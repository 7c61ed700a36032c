/*
 * Drives the Tonight table window together with the list and sky widgets and checks that all of
 * them agree on lines, selection, clock, saved table, columns and looks. Before each test a fresh
 * set of windows is built on a six-line sample list, with a settable wall clock and a 20 ms tick
 * in place of the real ones. A test then changes the list, the clock or a widget and waits until
 * the computed rows have caught up, because the answers arrive through the event loop. Afterwards
 * the windows go first and the shared objects and global hooks after them.
 */
#include "astro/zor_object.h"
#include "base/durations.h"
#include "base/wall_clock.h"
#include "list/zor_list.h"
#include "plan/tonight_csv.h"
#include "plan/tonight_model.h"
#include "plan/sky_clock.h"
#include "astro/angles.h"
#include "plan/zor_plan.h"
#include "plan/zor_tonight.h"
#include "list/target_list.h"
#include "sky/zor_sky.h"
#include "gui/night_vision.h"
#include "main_window_driver.h"
#include "modal_box_closer.h"
#include "recording_target.h"
#include "widget_lookup.h"
#include "test_files.h"

#include <QtTest>
#include <QtWidgets>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

const QByteArray sample =
    "# Autumn targets\n"
    " 00 42 44.3  : +41 16 09   ; 2000.0 # M 31\n"
    "\n"
    " 22 37 04.1  : +34 24 56   ; 2000.0 # NGC 7331\n"
    "not a target\n"
    " 05 35 17.3  : -05 23 28   ; 2000.0 # M 42, \"the Orion Nebula\"\n";

// Seconds since the epoch, in UTC, so that the instant is the same whatever time zone the test
// machine is in.
const double start_instant = double(QDateTime(QDate(2026, 12, 17), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());

} // namespace

// The slots share nothing but the fields below, which init() sets up anew and cleanup() empties,
// so each slot may change the list, the clock or the columns without regard to the others.
class TestTonightWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rows_follow_the_list();
    void windows_follow_the_target_list_data();
    void windows_follow_the_target_list();
    void hidden_window_catches_up_when_shown();
    void selection_both_ways();
    void double_click_hands_over_as_the_list_does();
    void minute_tick_moves_on_and_renews_the_span();
    void rows_follow_the_planner_clock();
    void csv_saved_as_shown();
    void failed_csv_save_keeps_old_file();
    void fits_the_screen_data();
    void fits_the_screen();
    void column_choice_remembered();
    void now_and_next_again_after_sorting();
    void rows_about_to_leave_look_warned();

private:
    QString write_list(const QByteArray &contents);
    bool computed() const;
    QStringList names() const;
    // The rows' names by their lines' order, whatever the table's order.
    QStringList names_by_line() const;
    // Looked up afresh on each call, so it holds for whichever window init() built last.
    QTableView *table() const { return child_named<QTableView>(tonight.get(), "tonight_table"); }
    ZOR_tonight_model *model() const
    {
        // The cast is unchecked: it relies on the view showing the model directly, with no proxy
        // between. Row numbers of the view and of the model are the same for that reason.
        return static_cast<ZOR_tonight_model *>(table()->model());
    }
    void choose_row_with_name(const QString &name);

    // The wall clock the windows see, in seconds. A test moves time by changing this field, and it
    // stands still between changes, so exact comparisons with it hold.
    double now = start_instant;
    // Filled and emptied through the list widget, which is why its size can be compared with the
    // target list's count. cleanup() deletes what is left in it.
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    ZOR_telescope_clock telescope_clock;
    // Records each hand-over of a target as a list of strings, so two hand-overs can be compared
    // whole.
    RecordingTarget receiver;
    std::unique_ptr<ListAndSky> joined;
    // Built on pointers taken from the list in joined, so it must be destroyed before joined.
    std::unique_ptr<ZOR_tonight> tonight;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestTonightWindow::initTestCase()
{
    // The column choice is kept in the user's settings: the toolkit's test folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestTonightWindow::init()
{
    // Drops column choices left by an earlier test, so the window starts from its defaults. This
    // must come before the window is built, and it deletes the test folder rather than the user's
    // own because initTestCase() has already switched test mode on.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    now = start_instant;
    // The function reads the field at each call, so a later change to it is seen without
    // installing the clock again.
    set_wall_clock([this] { return now; });
    ZOR_durations quick;
    // The minute tick comes every 20 ms of real time, so a test that moves the clock waits a
    // moment, not a minute.
    quick.plan_tick_ms = 20;
    set_durations(quick);
    telescope.invalid = false;
    receiver.calls.clear();
    dir.reset(new QTemporaryDir);
    joined.reset(new ListAndSky(objects, telescope));
    joined->list()->set_target(&receiver);
    // The clock object outlives the single test, so a report made in an earlier one is dropped
    // before the new window can use it.
    telescope_clock.forget();
    tonight.reset(new ZOR_tonight(nullptr, joined->list()->target_list(), joined->list(), &telescope_clock));
    joined->list()->show();
    QVERIFY(read_and_wait(joined->list(), write_list(sample)));
    tonight->show();
    QVERIFY(QTest::qWaitForWindowExposed(tonight.get()));
    // The rows are computed after the window is shown. Waiting here lets each test start from a
    // complete table and take its first readings at once.
    QVERIFY(wait_until([this] { return computed(); }));
}

void TestTonightWindow::cleanup()
{
    // Users go before what they use: the Tonight window, then the list and sky, and then the
    // objects both were working on.
    tonight.reset();
    joined.reset();
    qDeleteAll(objects);
    objects.clear();
    set_durations(ZOR_durations());
    // The installed function holds a pointer to this test object, so it is taken out rather than
    // left in the global hook.
    set_wall_clock({});
}

QString TestTonightWindow::write_list(const QByteArray &contents)
{
    // Counts through the whole run, giving list1.lst, list2.lst and so on, so a second list
    // written in one test does not overwrite the first.
    static int count = 0;
    return write_test_file(*dir, QStringLiteral("list%1.lst").arg(++count), contents);
}

bool TestTonightWindow::computed() const
{
    // Both conditions are needed: the bar tells that no work is under way, the counts that each
    // row has its answer. An empty table counts as computed, since 0 equals 0, and the test that
    // clears the list relies on that.
    return !child_named<QProgressBar>(tonight.get(), "computing_bar")->isVisible()
           && model()->computed_rows() == model()->rowCount();
}

// Names in the order shown, which changes with sorting and with time. Tests that care about
// content and not order use names_by_line().
QStringList TestTonightWindow::names() const
{
    QStringList texts;
    for (int row = 0; row < table()->model()->rowCount(); ++row)
        texts << table()->model()->index(row, ZOR_tonight_model::name_column).data().toString();
    return texts;
}

QStringList TestTonightWindow::names_by_line() const
{
    // The map keeps its keys sorted, so its values come out in line order however the rows were
    // read.
    QMap<int, QString> by_line;
    for (int row = 0; row < model()->rowCount(); ++row)
        by_line.insert(model()->line_of_row(row), model()->index(row, ZOR_tonight_model::name_column).data().toString());
    return by_line.values();
}

void TestTonightWindow::choose_row_with_name(const QString &name)
{
    const int row = names().indexOf(name);
    // indexOf() gives -1 for a name not in the table. A failed check returns from this helper
    // alone; the calling test still runs on.
    QVERIFY(row >= 0);
    const QRect cell = table()->visualRect(table()->model()->index(row, ZOR_tonight_model::name_column));
    // The click goes to the viewport, because that is the widget which receives an item view's
    // mouse events and whose coordinates visualRect() uses.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// One row per object line, whatever changes the list.
void TestTonightWindow::rows_follow_the_list()
{
    const QString m42 = QStringLiteral("M 42, \"the Orion Nebula\"");
    QCOMPARE(child_named<QCheckBox>(tonight.get(), "dark_only_box")->text(),
             QStringLiteral("only observable in the next 12 h in darkness"));
    QCOMPARE(child_named<QPushButton>(tonight.get(), "save_csv_btn")->text(), QStringLiteral("Save as CSV"));
    QCOMPARE(names_by_line(), QStringList({QStringLiteral("M 31"), QStringLiteral("NGC 7331"), m42}));
    // There and back: the line gives a row and that row gives the line again, so the two lookups
    // are each other's inverse for this target.
    QCOMPARE(model()->line_of_row(model()->row_of_line(5)), 5);

    ZOR_list *list = joined->list();
    list->insert_object(1, QStringLiteral("Vega"), QStringLiteral("18 36 56.3"), QStringLiteral("+38 47 01"),
                        QStringLiteral("2000.0"));
    QVERIFY(wait_until([this] { return computed() && model()->rowCount() == 4; }));
    QCOMPARE(names_by_line(), QStringList({QStringLiteral("Vega"), QStringLiteral("M 31"), QStringLiteral("NGC 7331"), m42}));
    QCOMPARE(model()->index(model()->row_of_line(1), ZOR_tonight_model::name_column).data().toString(),
             QStringLiteral("Vega"));

    list->remove_line(2);   // M 31
    QVERIFY(wait_until([this] { return computed() && model()->rowCount() == 3; }));
    QCOMPARE(names_by_line(), QStringList({QStringLiteral("Vega"), QStringLiteral("NGC 7331"), m42}));

    list->insert_comment(0, QStringLiteral("a comment has no row"));
    QVERIFY(wait_until([this] { return computed(); }));
    QCOMPARE(names().size(), 3);
    QCOMPARE(model()->index(model()->row_of_line(2), ZOR_tonight_model::name_column).data().toString(),
             QStringLiteral("Vega"));

    list->on_zor_clr_lst_btn_clicked();
    QVERIFY(wait_until([this] { return computed() && model()->rowCount() == 0; }));

    // A list read after clearing must fill the table again, with answers as well as names: the
    // last check looks for text in a computed column.
    QVERIFY(read_and_wait(list, write_list(" 1 0 0 : +30 0 0 # High\n")));
    QVERIFY(wait_until([this] { return computed() && model()->rowCount() == 1; }));
    QCOMPARE(names(), QStringList({QStringLiteral("High")}));
    QVERIFY(!table()->model()->index(0, ZOR_tonight_model::z_now_column).data().toString().isEmpty());
}

// The row counts lines of the sample, 0 to 5. Inserting at 6 is therefore just past the last line,
// and removing 5 takes away the selected one. The row is used by "insert" and "remove" alone.
void TestTonightWindow::windows_follow_the_target_list_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("row");
    QTest::newRow("read into a list that has lines") << "read" << 0;
    QTest::newRow("insert at 0") << "insert" << 0;
    QTest::newRow("insert in the middle") << "insert" << 3;
    QTest::newRow("insert at the end") << "insert" << 6;
    QTest::newRow("remove the first") << "remove" << 0;
    QTest::newRow("remove the last, selected") << "remove" << 5;
    QTest::newRow("remove the only line") << "only" << 0;
    QTest::newRow("clear") << "clear" << 0;
}

// After any change the list widget, the sky, the visibility window and the
// Tonight table show what the target list holds.
void TestTonightWindow::windows_follow_the_target_list()
{
    QFETCH(QString, change);
    QFETCH(int, row);
    ZOR_list *list = joined->list();
    const ZOR_target_list *targets = list->target_list();
    // A fourth view of the same target list. It lives on the stack, so it is gone before cleanup()
    // takes the list away.
    ZOR_plan plan(nullptr, targets, &telescope, &telescope_clock);
    plan.show();
    auto *lines = child_named<QListWidget>(list, "zor_obj_lst");
    // M 42, the last line, selected.
    lines->setCurrentRow(5);
    // Setting the current line from code sends no click signal, so the click handler is called by
    // hand to make the selection a user would make.
    list->zor_list_click(lines->item(5));
    QCOMPARE(targets->selected_row(), 5);

    if (change == QLatin1String("read")) {
        QVERIFY(read_and_wait(list, write_list(" 1 0 0 : +30 0 0 # High\n# a comment\n")));
    } else if (change == QLatin1String("insert")) {
        list->insert_object(row, QStringLiteral("Vega"), QStringLiteral("18 36 56.3"), QStringLiteral("+38 47 01"),
                            QStringLiteral("2000.0"));
    } else if (change == QLatin1String("remove")) {
        list->remove_line(row);
    } else if (change == QLatin1String("only")) {
        // Clears first and then adds a single comment, so the removal that follows empties the
        // list through remove_line() and not through the clear button.
        list->on_zor_clr_lst_btn_clicked();
        list->insert_comment(0, QStringLiteral("alone"));
        list->remove_line(0);
    } else {
        list->on_zor_clr_lst_btn_clicked();
    }
    QVERIFY(wait_until([this] { return computed(); }));

    QStringList list_lines;
    QStringList shown;
    QStringList target_names;
    for (int line = 0; line < targets->count(); ++line) {
        list_lines << targets->line_text(line);
        shown << lines->item(line)->text();
        // Lines without a valid object are in the list widget but not in the table. For the
        // untouched sample this gives six lines and three names.
        if (!targets->record(line)->invalid)
            target_names << targets->record(line)->name;
    }
    QCOMPARE(lines->count(), targets->count());
    QCOMPARE(shown, list_lines);
    QCOMPARE(objects.size(), targets->count());
    // An empty list has no line to compare, and there the list widget is expected to report 0.
    QCOMPARE(list->current_row(), targets->is_empty() ? 0 : targets->current_row());
    QCOMPARE(joined->sky()->selected_row(), targets->selected_row());
    QCOMPARE(names_by_line(), target_names);
    const ZOR_object *selected = targets->selected_target();
    const QModelIndex current = table()->currentIndex();
    // Nothing selected must show as an invalid current index. Both sides then become an empty
    // string, so one comparison covers both cases.
    QCOMPARE(current.isValid() ? current.sibling(current.row(), ZOR_tonight_model::name_column).data().toString()
                               : QString(),
             selected ? selected->name : QString());
    const QString answer = child_named<QLabel>(&plan, "zor_answer_lab")->text();
    // The prompt to select an object must appear exactly when there is no selected target; either
    // one without the other fails.
    QCOMPARE(answer == QCoreApplication::translate("ZOR_plan", "Select an object in the list or on the sky"), !selected);
}

// Changes while the window is hidden cost nothing until it is shown.
void TestTonightWindow::hidden_window_catches_up_when_shown()
{
    tonight->hide();
    joined->list()->remove_line(1);
    // Read straight after M 31 was removed: the model still has its three old rows, which shows
    // that the hidden window did not follow the change. Two rows come only after showing it.
    QCOMPARE(model()->rowCount(), 3);
    tonight->show();
    QVERIFY(wait_until([this] { return computed() && model()->rowCount() == 2; }));
}

// Choosing a row selects its line in the list and on the sky, as the list's
// own click does; the list's and the sky's choices show in the table.
void TestTonightWindow::selection_both_ways()
{
    ZOR_list *list = joined->list();
    auto *lines = child_named<QListWidget>(list, "zor_obj_lst");
    choose_row_with_name(QStringLiteral("NGC 7331"));
    QCOMPARE(lines->currentRow(), 3);
    QCOMPARE(joined->sky()->selected_row(), 3);
    // A single click selects and no more; handing a target over takes a double click.
    QVERIFY(receiver.calls.isEmpty());

    const QRect m31 = lines->visualItemRect(lines->item(1));
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, m31.center());
    QCOMPARE(joined->sky()->selected_row(), 1);
    const QModelIndex current = table()->currentIndex();
    QCOMPARE(current.sibling(current.row(), ZOR_tonight_model::name_column).data().toString(), QStringLiteral("M 31"));
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);

    // Sorted, the selection stays on its target.
    table()->sortByColumn(ZOR_tonight_model::decl_column, Qt::AscendingOrder);
    // Read anew, because sorting may have moved the target to another row.
    const QModelIndex moved = table()->currentIndex();
    QCOMPARE(moved.sibling(moved.row(), ZOR_tonight_model::name_column).data().toString(), QStringLiteral("M 31"));
    QCOMPARE(joined->sky()->selected_row(), 1);

    // A comment line chosen in the list selects nothing in the table.
    joined->sky()->select_row(0);
    QVERIFY(table()->selectionModel()->selectedRows().isEmpty());
}

void TestTonightWindow::double_click_hands_over_as_the_list_does()
{
    auto *lines = child_named<QListWidget>(joined->list(), "zor_obj_lst");
    emit lines->itemDoubleClicked(lines->item(5));
    QCOMPARE(receiver.calls.size(), 1);
    // Taking the record out empties it, so the next size of 1 counts the table's own hand-over and
    // not the list's.
    const QStringList by_the_list = receiver.calls.takeFirst();
    joined->sky()->select_row(1);

    const int row = names().indexOf(QStringLiteral("M 42, \"the Orion Nebula\""));
    // The right ascension column is hidden by default. The signal is sent for it directly, and the
    // hand-over must be that of the whole target, whichever column was hit.
    emit table()->doubleClicked(table()->model()->index(row, ZOR_tonight_model::ra_column));
    QCOMPARE(receiver.calls.size(), 1);
    QCOMPARE(receiver.calls.first(), by_the_list);
    QCOMPARE(joined->sky()->selected_row(), 5);
}

// The tick moves the answers on from the courses computed; a span run short
// is computed again.
void TestTonightWindow::minute_tick_moves_on_and_renews_the_span()
{
    const QModelIndex z_now = model()->index(0, ZOR_tonight_model::z_now_column);
    // The sort role gives the plain number behind the cell, so a change too small to alter the
    // shown text is still noticed.
    const double z_before = z_now.data(ZOR_tonight_model::sort_role).toDouble();
    now += 600;
    QVERIFY(wait_until([&] { return z_now.data(ZOR_tonight_model::sort_role).toDouble() != z_before; }));
    // Ten minutes on, the answers have changed but the span still begins where it did, so they
    // came from the courses already computed.
    QCOMPARE(model()->span().from, start_instant);
    QVERIFY(!child_named<QProgressBar>(tonight.get(), "computing_bar")->isVisible());

    // Thirteen hours after the start the first span no longer reaches far enough. The new one must
    // begin exactly at the present instant, which can be compared exactly because the test's clock
    // stands still.
    now = start_instant + 13 * 3600;
    QVERIFY(wait_until([this] { return model()->span().from == now && computed(); }));
}

// A table computed with the computer's clock is computed again when the
// telescope's clock comes, moves by more than a jitter or lapses, and says
// which clock it uses.
void TestTonightWindow::rows_follow_the_planner_clock()
{
    auto *caption = child_named<QLabel>(tonight.get(), "clock_lab");
    const QModelIndex z_now = model()->index(0, ZOR_tonight_model::z_now_column);
    const double z_own = z_now.data(ZOR_tonight_model::sort_role).toDouble();
    QCOMPARE(caption->text(), QStringLiteral("Local time, sidereal time from this computer's clock and time zone"));

    // Three hours of sidereal time apart, as at another longitude.
    const double telescope_sidereal = std::fmod(sidereal_time_at_instant(now) + 3 * 3600, seconds_per_day);
    // The report comes first and the window is told afterwards, so that when it looks at the clock
    // the new reading is already there.
    telescope_clock.reported(now, telescope_sidereal);
    tonight->follow_planner_clock();
    QVERIFY(wait_until([&] { return computed() && z_now.data(ZOR_tonight_model::sort_role).toDouble() != z_own; }));
    const double z_telescope = z_now.data(ZOR_tonight_model::sort_role).toDouble();
    QVERIFY2(std::fabs(z_telescope - z_own) > 3600, qPrintable(QStringLiteral("%1 %2").arg(z_own).arg(z_telescope)));
    QCOMPARE(caption->text(), QStringLiteral("Local time, sidereal time from the telescope"));

    // A second's jitter is the same clock: nothing is computed again.
    telescope_clock.reported(now, telescope_sidereal + 1);
    tonight->follow_planner_clock();
    // Looked at right after the call, so computing started by that call would show. The unchanged
    // value below confirms that the old answers were kept.
    QVERIFY(!child_named<QProgressBar>(tonight.get(), "computing_bar")->isVisible());
    QCOMPARE(z_now.data(ZOR_tonight_model::sort_role).toDouble(), z_telescope);

    // No report for longer than the planner holds one: the computer's clock
    // again, at the next minute tick.
    now += telescope_clock_hold_seconds + 60;
    // Nobody calls follow_planner_clock() this time: the window's own tick has to notice that the
    // report is too old, change the caption and compute again.
    QVERIFY(wait_until([&] {
        return computed() && caption->text() == QStringLiteral("Local time, sidereal time from this computer's clock and time zone");
    }));
    QCOMPARE(model()->span().from, now);
}

void TestTonightWindow::csv_saved_as_shown()
{
    // The search ignores case and keeps "M 31" and "M 42", while "NGC 7331" has no "m " in it. The
    // saved file must hold this filtered table and not the whole list.
    child_named<QLineEdit>(tonight.get(), "search_edit")->setText(QStringLiteral("m "));
    QCOMPARE(names().size(), 2);
    const QString path = dir->filePath(QStringLiteral("tonight.csv"));
    QSignalSpy saved(tonight.get(), &ZOR_tonight::csv_saved);
    tonight->save_csv(path);
    // wait() counts signals that arrive while it is waiting, so this also requires that the save
    // ends after save_csv() has returned.
    QVERIFY(saved.wait());
    QCOMPARE(saved.first().first().toBool(), true);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QCOMPARE(written, tonight_csv(model()->snapshot()));
    // Three line ends: two for the rows left by the search and one for a further line. The file is
    // opened without text mode, so the carriage returns are still there to count.
    QCOMPARE(written.count(QStringLiteral("\r\n")), 3);
    // In CSV a field with a comma or quotes is wrapped in quotes and each inner quote is doubled,
    // hence the three quotes at the end.
    QVERIFY(written.contains(QStringLiteral("\"M 42, \"\"the Orion Nebula\"\"\"")));
}

// A save that fails says why and leaves the old file.
void TestTonightWindow::failed_csv_save_keeps_old_file()
{
    const QString folder = dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/tonight.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old table\n");
    old.close();
    // Without the write right on the folder no new file can be made or renamed in it, though the
    // old table can still be read.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther));
    // Root may write anywhere: it saves as an ordinary user for the while.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::seteuid(65534), 0);
    ModalBoxCloser closer;
    // Armed before the save, because the message box is modal and would otherwise hold the test
    // until someone closed it.
    closer.arm();
    QSignalSpy saved(tonight.get(), &ZOR_tonight::csv_saved);
    tonight->save_csv(path);
    // Kept in a variable instead of checked on the spot: a failed check returns at once, and the
    // user and the folder's rights must be put back first.
    const bool ended = saved.wait();
    if (root)
        QCOMPARE(::seteuid(0), 0);
    // The owner may write again, so the temporary folder can be removed with its contents.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY(ended);
    QCOMPARE(saved.first().first().toBool(), false);
    QVERIFY(closer.seen);
    QVERIFY2(closer.text.startsWith(QStringLiteral("Cannot save the table ") + path + QStringLiteral(": ")),
             qPrintable(closer.text));
    // The message must carry the system's own reason, here the text for a refused permission, and
    // not just say that saving failed.
    QVERIFY(closer.text.contains(QString::fromLocal8Bit(std::strerror(EACCES))));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old table\n"));
    // The old table is the one file in the folder, so the failed save left no half-written
    // companion behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("tonight.csv")}));
}

void TestTonightWindow::fits_the_screen_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// At its first size, on a 1366-pixel screen, the columns shown need no
// horizontal scroll bar, and no header or cell text is cut, in either language.
void TestTonightWindow::fits_the_screen()
{
    QFETCH(bool, russian);
    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List_ru_RU.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    // Runs on each way out, including a failed check, and before the translator declared above it
    // is destroyed. Without it the later tests, which compare English texts, would see Russian
    // ones.
    const auto english_again = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&translator);
        tonight->retranslateUi();
    });
    tonight->retranslateUi();
    // Times beyond 12 h and in the past, the longest kinds, on the rows.
    now += 9 * 3600;
    QVERIFY(wait_until([this] { return computed() && model()->now() == now; }));
    QVERIFY(tonight->width() <= 1366 - 20);
    // Lets pending layout and resize events finish before any widths are measured.
    QCoreApplication::processEvents();
    QHeaderView *header = table()->horizontalHeader();
    // Cells are measured in bold, the wider look, so a text that passes fits its column in either
    // weight.
    QFont bold = table()->font();
    bold.setBold(true);
    const QFontMetrics cells(bold);
    const QFontMetrics titles(header->font());
    // Room for the sort arrow is asked of every title, since any of these columns may become the
    // sorted one.
    const int arrow = tonight->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    // The name takes the room left, and a long name is elided as in the list.
    QVERIFY(header->sectionSize(ZOR_tonight_model::name_column) >= cells.horizontalAdvance(QStringLiteral("NGC 7331")));
    for (int column = ZOR_tonight_model::name_column + 1; column < ZOR_tonight_model::column_count; ++column) {
        if (table()->isColumnHidden(column))
            continue;
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(titles.horizontalAdvance(title) + arrow <= header->sectionSize(column), qPrintable(title));
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QString text = model()->index(row, column).data().toString();
            // The 8 pixels stand for the space around the text in a cell: a text 60 wide needs a
            // column of at least 68.
            QVERIFY2(cells.horizontalAdvance(text) + 8 <= header->sectionSize(column), qPrintable(text));
        }
    }
    QVERIFY(!table()->isColumnHidden(ZOR_tonight_model::name_column));
    QVERIFY(!table()->isColumnHidden(ZOR_tonight_model::leaves_column));
    // A maximum of 0 means that there is nothing to scroll to, so all the shown columns fit side
    // by side.
    QCOMPARE(table()->horizontalScrollBar()->maximum(), 0);
}

// Columns hidden or shown from the header's menu stay so in the next window.
void TestTonightWindow::column_choice_remembered()
{
    // The first two checks fix the starting point: each column switched below really changes from
    // its default, so the later checks cannot pass by default alone.
    const QVector<int> by_default = tonight->hidden_columns();
    QVERIFY(by_default.contains(ZOR_tonight_model::ra_column));
    QVERIFY(!by_default.contains(ZOR_tonight_model::time_left_column));
    tonight->set_column_shown(ZOR_tonight_model::ra_column, true);
    tonight->set_column_shown(ZOR_tonight_model::time_left_column, false);
    // The name cannot be hidden: nothing else says which row is which.
    tonight->set_column_shown(ZOR_tonight_model::name_column, false);
    QVERIFY(!table()->isColumnHidden(ZOR_tonight_model::name_column));

    // Built while the first window is still open, so the choice has to be stored when it is made
    // and not when the window closes.
    ZOR_tonight again(nullptr, joined->list()->target_list(), joined->list(), &telescope_clock);
    const QVector<int> hidden = again.hidden_columns();
    QVERIFY(!hidden.contains(ZOR_tonight_model::ra_column));
    QVERIFY(hidden.contains(ZOR_tonight_model::time_left_column));
    QCOMPARE(hidden, tonight->hidden_columns());

    // A choice saved before the alt-azimuth columns existed: they take their
    // default, hidden; what was chosen then stays.
    {
        // The inner block matters: the settings object writes its changes out when destroyed,
        // before the next window reads them.
        QSettings views(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/views.ini"),
                        QSettings::IniFormat);
        views.setValue(QStringLiteral("tonight/hidden_columns"), QStringList{QStringLiteral("time_left")});
        // Without the record of known columns, the window cannot take a column's absence from the
        // hidden list as a choice to show it. Right ascension stays shown because it was there to
        // be chosen; the airmass and parallactic columns fall back to hidden.
        views.remove(QStringLiteral("tonight/known_columns"));
    }
    ZOR_tonight older(nullptr, joined->list()->target_list(), joined->list(), &telescope_clock);
    const QVector<int> after_older = older.hidden_columns();
    QVERIFY(after_older.contains(ZOR_tonight_model::time_left_column));
    QVERIFY(!after_older.contains(ZOR_tonight_model::ra_column));
    QVERIFY(after_older.contains(ZOR_tonight_model::airmass_column));
    QVERIFY(after_older.contains(ZOR_tonight_model::parallactic_column));
    // Shown once chosen, and so again.
    older.set_column_shown(ZOR_tonight_model::airmass_column, true);
    // Once one new column has been chosen, the other must not be taken as chosen too: airmass is
    // shown and the parallactic angle stays hidden.
    ZOR_tonight newer(nullptr, joined->list()->target_list(), joined->list(), &telescope_clock);
    QVERIFY(!newer.hidden_columns().contains(ZOR_tonight_model::airmass_column));
    QVERIFY(newer.hidden_columns().contains(ZOR_tonight_model::parallactic_column));
}

// The button and the header's menu bring the order now and next back.
void TestTonightWindow::now_and_next_again_after_sorting()
{
    auto *button = child_named<QPushButton>(tonight.get(), "now_and_next_btn");
    QVERIFY(!button->isEnabled());
    QCOMPARE(model()->sorted_by(), int(ZOR_tonight_model::now_and_next));
    table()->sortByColumn(ZOR_tonight_model::name_column, Qt::DescendingOrder);
    QCOMPARE(model()->sorted_by(), int(ZOR_tonight_model::name_column));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(model()->sorted_by(), int(ZOR_tonight_model::now_and_next));
    // Now and next is the order of no single column, so the header must show no sort arrow, which
    // Qt reports as section -1.
    QCOMPARE(table()->horizontalHeader()->sortIndicatorSection(), -1);
    QVERIFY(!button->isEnabled());
}

// A target about to leave the zone: the whole row in the status fields' warning look.
void TestTonightWindow::rows_about_to_leave_look_warned()
{
    // Looks for a target that is in the zone now and has a time of leaving. The answer is -1 if
    // there is none, and the check below then ends the test.
    const int row = [this] {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->index(row, ZOR_tonight_model::leaves_column).data(ZOR_tonight_model::sort_role).isValid()
                && model()->index(row, 0).data(ZOR_tonight_model::state_role).toInt()
                       == int(ZOR_tonight_state::in_zone))
                return row;
        return -1;
    }();
    QVERIFY(row >= 0);
    // The line is remembered because rows may change places when the clock moves, while the
    // target's line stays the same.
    const int line = model()->line_of_row(row);
    // The sort role of this column is an instant in seconds, so subtracting 300 sets the clock to
    // five minutes before the target leaves.
    now = model()->index(row, ZOR_tonight_model::leaves_column).data(ZOR_tonight_model::sort_role).toDouble() - 300;
    QVERIFY(wait_until([this] { return computed() && model()->now() == now; }));
    const QModelIndex cell = model()->index(model()->row_of_line(line), ZOR_tonight_model::z_now_column);
    QVERIFY(cell.data(ZOR_tonight_model::leaving_soon_role).toBool());
    // The selection colour would otherwise cover the warning ground that is about to be sampled.
    table()->clearSelection();
    for (const bool night : {false, true}) {
        ZOR_night_vision night_vision;
        night_vision.set(night);
        QCoreApplication::processEvents();
        // Grabbed anew for each of the two looks, after the events have run, so the picture has
        // the colours just set.
        const QImage shot = table()->viewport()->grab().toImage();
        const QRect rect = table()->visualRect(cell);
        // A point of the cell's ground, left of its text.
        QCOMPARE(QColor(shot.pixel(rect.left() + 1, rect.center().y())), warning_colours(night).background);
        night_vision.set(false);
    }
}

// Supplies main() with a full widget application, as the windows need. The generated file is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestTonightWindow)
#include "test_tonight_window.moc"
