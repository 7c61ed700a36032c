/*
 * Makes changes to a ZOR_target_list and compares the signals it sends, and the state it ends in,
 * with what is expected. The list and the test share the records array: the list is built on its
 * address and keeps a record there for each line. The signal tests first set up the starting state
 * and then call record_signals, so that the strings gathered in told come from the change alone.
 * Unsaved state is tested through counts of edits, and an abandoned file through a cancelled
 * ZOR_list_reading.
 */
#include "astro/zor_object.h"
#include "base/durations.h"
#include "list/line_text.h"
#include "list/list_reading.h"
#include "list/target_list.h"

#include "test_files.h"

#include <QtTest>

// The target list without any window: what each change tells, and the
// current line, the selection and the unsaved state it keeps.
class TestTargetList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changes_tell_their_rows_data();
    void changes_tell_their_rows();
    void unsaved_state_data();
    void unsaved_state();
    void selection_kept_within_data();
    void selection_kept_within();
    void refused_record_is_deleted();
    void cancelled_reading_tells_nothing();

private:
    // A list of `count` lines "line 0", "line 1" …, the odd ones targets.
    void fill(int count);
    void append_file(const QStringList &texts);
    void record_signals();

    // Shared with the list, which adds and removes entries as rows come and go, so it must outlive
    // the list.
    QList<ZOR_object *> records;
    std::unique_ptr<ZOR_target_list> list;
    // Signals in the order they came, one string for each, such as "inserting 0-1" or "current 2".
    QStringList told;
    QTemporaryDir dir;
};

// Qt Test calls this before each data row, so no row inherits lines, signals or edits from the one
// before. A new list also has none of the connections made to the old one.
void TestTargetList::init()
{
    list = std::make_unique<ZOR_target_list>(&records);
    told.clear();
}

void TestTargetList::cleanup()
{
    // The list goes first, while the records it refers to still exist; what remains in the array
    // is deleted after that.
    list.reset();
    qDeleteAll(records);
    records.clear();
}

void TestTargetList::fill(int count)
{
    for (int i = 0; i < count; ++i) {
        auto *record = new ZOR_object;
        record->invalid = i % 2 == 0;
        list->insert(i, record, QStringLiteral("line %1").arg(i));
    }
}

// Builds one record and one line for each text, in parallel. The list takes them over and leaves
// both arrays empty, so nothing is freed here. No texts at all stands for a file without lines.
void TestTargetList::append_file(const QStringList &texts)
{
    QList<ZOR_object *> file_records;
    QVector<ZOR_line_text *> file_lines;
    for (const QString &text : texts) {
        file_records << new ZOR_object;
        file_lines << ZOR_line_text::make(text);
    }
    list->append_file(file_records, file_lines);
    QVERIFY(file_records.isEmpty() && file_lines.isEmpty());
}

// Connects the list's signals to lambdas that note a name and the rows. Called after the starting
// state is set, as filling and selecting would otherwise be noted too.
void TestTargetList::record_signals()
{
    auto rows = [this](const char *what) {
        return [this, what](int first, int last) { told << QStringLiteral("%1 %2-%3").arg(what).arg(first).arg(last); };
    };
    auto row = [this](const char *what) {
        return [this, what](int at) { told << QStringLiteral("%1 %2").arg(what).arg(at); };
    };
    connect(list.get(), &ZOR_target_list::rows_about_to_be_inserted, this, rows("inserting"));
    connect(list.get(), &ZOR_target_list::rows_inserted, this, rows("inserted"));
    connect(list.get(), &ZOR_target_list::rows_about_to_be_removed, this, rows("removing"));
    connect(list.get(), &ZOR_target_list::rows_removed, this, rows("removed"));
    connect(list.get(), &ZOR_target_list::about_to_be_reset, this, [this] { told << QStringLiteral("resetting"); });
    connect(list.get(), &ZOR_target_list::reset, this, [this] { told << QStringLiteral("reset"); });
    connect(list.get(), &ZOR_target_list::current_changed, this, row("current"));
    connect(list.get(), &ZOR_target_list::selection_changed, this, row("selected"));
    connect(list.get(), &ZOR_target_list::target_chosen, this, row("chosen"));
}

// A row gives the starting lines, current row and selection, the change as words, the signals
// expected in order, and the state afterwards; −1 means no row. Insertions and removals are told
// in pairs, before and after, ahead of any move of the selection or the current line.
void TestTargetList::changes_tell_their_rows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("lines_after");
    QTest::addColumn<int>("current_after");
    QTest::addColumn<int>("selected_after");

    const QStringList three = {"line 0", "line 1", "line 2"};
    // Reading into an empty list picks no current line: it stays −1 and nothing is told of it.
    QTest::newRow("read into an empty list") << 0 << -1 << -1 << "read"
        << QStringList{"inserting 0-1", "inserted 0-1"} << QStringList{"file 0", "file 1"} << -1 << -1;
    QTest::newRow("read after three lines") << 3 << 1 << 2 << "read"
        << QStringList{"inserting 3-4", "inserted 3-4"} << three + QStringList{"file 0", "file 1"} << 1 << 2;
    QTest::newRow("empty file read") << 3 << 1 << 2 << "read nothing" << QStringList{} << three << 1 << 2;
    // The selection stays an index; the current line moves with its line.
    QTest::newRow("insert at 0") << 3 << 1 << 1 << "insert 0"
        << QStringList{"inserting 0-0", "inserted 0-0", "current 2"} << QStringList{"new"} + three << 2 << 1;
    QTest::newRow("insert in the middle") << 3 << 0 << 2 << "insert 1"
        << QStringList{"inserting 1-1", "inserted 1-1"} << QStringList{"line 0", "new", "line 1", "line 2"} << 0 << 2;
    QTest::newRow("insert at the end") << 3 << 2 << 2 << "insert 3"
        << QStringList{"inserting 3-3", "inserted 3-3"} << three + QStringList{"new"} << 2 << 2;
    // Rows 0 to the count are accepted; 4 is past the end of three lines, so nothing is told and
    // nothing changes.
    QTest::newRow("insert beyond the end") << 3 << 2 << 2 << "insert 4" << QStringList{} << three << 2 << 2;
    QTest::newRow("insert into an empty list") << 0 << -1 << -1 << "insert 0"
        << QStringList{"inserting 0-0", "inserted 0-0"} << QStringList{"new"} << -1 << -1;
    // A removed current line passes to the line before it, or to the first
    // when it was the first, as a list widget moves its current row.
    QTest::newRow("remove the first, current") << 3 << 0 << 0 << "remove 0"
        << QStringList{"removing 0-0", "removed 0-0"} << QStringList{"line 1", "line 2"} << 0 << 0;
    QTest::newRow("remove the first, before the current") << 3 << 2 << 1 << "remove 0"
        << QStringList{"removing 0-0", "removed 0-0", "current 1"} << QStringList{"line 1", "line 2"} << 1 << 1;
    // Index 2 no longer exists in a list of two, so the selection drops to the last row, 1, and
    // this is told before the current line.
    QTest::newRow("remove the last, current and selected") << 3 << 2 << 2 << "remove 2"
        << QStringList{"removing 2-2", "removed 2-2", "selected 1", "current 1"} << QStringList{"line 0", "line 1"}
        << 1 << 1;
    QTest::newRow("remove the only line") << 1 << 0 << 0 << "remove 0"
        << QStringList{"removing 0-0", "removed 0-0", "selected -1", "current -1"} << QStringList{} << -1 << -1;
    QTest::newRow("remove beyond the end") << 3 << 0 << 0 << "remove 3" << QStringList{} << three << 0 << 0;
    // The range goes in one step with one pair of signals. The current line passes to row 0, the
    // one before the first removed.
    QTest::newRow("remove a file's rows") << 3 << 2 << 2 << "remove 1-2"
        << QStringList{"removing 1-2", "removed 1-2", "selected 0", "current 0"} << QStringList{"line 0"} << 0 << 0;
    // Told as a reset, not as removed rows; the selection and the current line drop to −1 after
    // it.
    QTest::newRow("clear") << 3 << 1 << 2 << "clear"
        << QStringList{"resetting", "reset", "selected -1", "current -1"} << QStringList{} << -1 << -1;
    // A reset is told even when there was nothing to clear. The selection and the current line
    // were −1 already, so they stay silent.
    QTest::newRow("clear an empty list") << 0 << -1 << -1 << "clear" << QStringList{"resetting", "reset"}
        << QStringList{} << -1 << -1;
    QTest::newRow("choose a target") << 3 << 0 << 0 << "choose 1" << QStringList{"chosen 1"} << three << 0 << 0;
    // Row 2 has an even index, so fill made its record invalid, and choosing it tells nothing.
    QTest::newRow("choose a comment line") << 3 << 0 << 0 << "choose 2" << QStringList{} << three << 0 << 0;
}

void TestTargetList::changes_tell_their_rows()
{
    QFETCH(int, lines);
    QFETCH(int, current);
    QFETCH(int, selected);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, lines_after);
    fill(lines);
    list->set_current_row(current);
    list->select(selected);
    record_signals();

    // "remove 1-2" splits into "remove" and "1-2". The dash is looked for before the plain
    // removal, because toInt would turn "1-2" into 0 and the wrong row would go.
    const QStringList words = change.split(QLatin1Char(' '));
    if (change == QLatin1String("read"))
        append_file({QStringLiteral("file 0"), QStringLiteral("file 1")});
    else if (change == QLatin1String("read nothing"))
        append_file({});
    else if (words.first() == QLatin1String("insert"))
        list->insert(words.at(1).toInt(), new ZOR_object, QStringLiteral("new"));
    else if (words.first() == QLatin1String("remove") && words.at(1).contains(QLatin1Char('-')))
        list->remove_rows(words.at(1).section(QLatin1Char('-'), 0, 0).toInt(), words.at(1).section(QLatin1Char('-'), 1).toInt());
    else if (words.first() == QLatin1String("remove"))
        list->remove(words.at(1).toInt());
    else if (change == QLatin1String("clear"))
        list->clear();
    else if (words.first() == QLatin1String("choose"))
        list->choose(words.at(1).toInt());

    // Compares whole sequences, so an extra, missing or misplaced signal fails the row.
    QCOMPARE(told, expected);
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->line_text(row);
    QCOMPARE(texts, lines_after);
    // Record i still belongs to line i.
    QCOMPARE(records.size(), list->count());
    QTEST(list->current_row(), "current_after");
    QTEST(list->selected_row(), "selected_after");
}

void TestTargetList::unsaved_state_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("unsaved");
    // A list read from one file matches that file. After a second reading it matches neither, so
    // it counts as unsaved.
    QTest::newRow("a file read into an empty list") << QStringList{"read"} << false;
    QTest::newRow("a file read after another") << QStringList{"read", "read"} << true;
    QTest::newRow("an insert") << QStringList{"insert"} << true;
    QTest::newRow("an insert, saved") << QStringList{"insert", "save"} << false;
    // The save reports the edit count taken at "save begins". The second insert came later, so it
    // is still unsaved when the save ends.
    QTest::newRow("an edit while the save was written") << QStringList{"insert", "save begins", "insert", "save ends"} << true;
    // Removing the only line leaves an empty list, which does not count as unsaved, unlike the
    // removal of one line of two.
    QTest::newRow("the only line removed") << QStringList{"insert", "save", "remove"} << false;
    QTest::newRow("a line of two removed") << QStringList{"read", "remove"} << true;
    QTest::newRow("cleared") << QStringList{"read", "insert", "clear"} << false;
    QTest::newRow("a recovered list") << QStringList{"read", "recovered"} << true;
}

// Runs the steps in order on one list. "save" takes and reports the edit count at once, while
// "save begins" keeps it in save_began until "save ends", so that other steps can fall between.
void TestTargetList::unsaved_state()
{
    QFETCH(QStringList, steps);
    int save_began = -1;
    for (const QString &step : qAsConst(steps)) {
        if (step == QLatin1String("read"))
            append_file({QStringLiteral("a"), QStringLiteral("b")});
        else if (step == QLatin1String("insert"))
            list->insert(0, new ZOR_object, QStringLiteral("new"));
        else if (step == QLatin1String("save"))
            list->saved(list->edits());
        else if (step == QLatin1String("save begins"))
            save_began = list->edits();
        else if (step == QLatin1String("save ends"))
            list->saved(save_began);
        else if (step == QLatin1String("remove"))
            list->remove(0);
        else if (step == QLatin1String("clear"))
            list->clear();
        else if (step == QLatin1String("recovered"))
            list->mark_unsaved();
    }
    QTEST(list->has_unsaved_edits(), "unsaved");
}

// Below 0 becomes −1, and past the end becomes the last row: 6 in a list of three gives 2. In an
// empty list the last row is −1 as well, so nothing is selected.
void TestTargetList::selection_kept_within_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("a_target");
    QTest::newRow("none") << 3 << -1 << -1 << false;
    QTest::newRow("below the list") << 3 << -5 << -1 << false;
    QTest::newRow("a comment line") << 3 << 0 << 0 << false;
    QTest::newRow("a target") << 3 << 1 << 1 << true;
    QTest::newRow("beyond the end") << 3 << 6 << 2 << false;
    QTest::newRow("an empty list") << 0 << 1 << -1 << false;
}

// selected_target is null without a selection and also on a comment line. Where a target is
// expected the asked index was a valid row, so it also serves to look up the record.
void TestTargetList::selection_kept_within()
{
    QFETCH(int, lines);
    QFETCH(int, asked);
    fill(lines);
    list->select(asked);
    QTEST(list->selected_row(), "selected");
    QFETCH(bool, a_target);
    QCOMPARE(list->selected_target() != nullptr, a_target);
    if (a_target)
        QCOMPARE(list->selected_target(), records.at(asked));
}

// The list owns a record handed to it, also when it refuses the row.
void TestTargetList::refused_record_is_deleted()
{
    // Reports its own deletion through a flag. The destructor overrides a virtual one, so it also
    // runs when the object is deleted through a ZOR_object pointer.
    struct Watched : ZOR_object
    {
        explicit Watched(bool *gone) : gone(gone) {}
        ~Watched() override { *gone = true; }
        bool *gone;
    };
    fill(2);
    bool gone = false;
    // With two lines, row 3 is refused and the new record is deleted at once, so a caller must not
    // use it after a false result. Row 2 equals the count and is accepted.
    QVERIFY(!list->insert(3, new Watched(&gone), QStringLiteral("beyond")));
    QVERIFY(gone);
    gone = false;
    QVERIFY(list->insert(2, new Watched(&gone), QStringLiteral("at the end")));
    QVERIFY(!gone);
    QVERIFY(list->remove(2));
    QVERIFY(gone);
}

// A reading cancelled halfway never reaches the list.
void TestTargetList::cancelled_reading_tells_nothing()
{
    fill(2);
    record_signals();
    // The file has to be large enough for a progress above 0 to come before the reading ends;
    // otherwise nothing would cancel it.
    const QString path = write_test_file(dir, QStringLiteral("large.lst"), catalogue(200000));
    ZOR_list_reading reading(path, nullptr);
    bool ended = false;
    // Starts as true, so that the check below passes only when done really reports false.
    bool read = true;
    connect(&reading, &ZOR_list_reading::progress, &reading, [&](int percent) {
        if (percent > 0)
            reading.cancel();
    });
    connect(&reading, &ZOR_list_reading::done, this, [&](bool was_read, const QString &) {
        ended = true;
        read = was_read;
    });
    // Runs the event loop until done arrives, for at most 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
    QVERIFY(!read);
    // Called as after a successful reading; a cancelled one must hand over nothing, so the list
    // stays at its two lines without a signal.
    reading.hand_to(*list);
    QCOMPARE(told, QStringList());
    QCOMPARE(list->count(), 2);
    QCOMPARE(records.size(), 2);
}

QTEST_MAIN(TestTargetList)
#include "test_target_list.moc"
