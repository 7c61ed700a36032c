#include "astro/angles.h"
#include "astro/zor_object.h"
#include "list/lst_format.h"
#include "list/lst_line_item.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"
#include "base/durations.h"

#include "main_window_driver.h"
#include "widget_lookup.h"
#include "modal_box_closer.h"
#include "recording_target.h"
#include "std_capture.h"
#include "sanitized_build.h"
#include "test_files.h"

#include <QtTest>
#include <QtWidgets>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray sample =
    "# Autumn targets\n"
    " 00 42 44.3  : +41 16 09   ; 2000.0 # M 31\n"
    "\n"
    " 22 37 04.1  : +34 24 56   ; 2000.0 # NGC 7331\n"
    "12 34 56 +45 00 00\n"
    "not a target\n";

} // namespace

class TestListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void read_keeps_lines_and_records_in_step();
    void read_empty_file();
    void read_twice_lists_twice();
    void long_file_read_in_parts();
    void unreadable_file_reported_data();
    void unreadable_file_reported();
    void utf16_lines_with_cr_lf();
    void form_and_texts();
    void two_step_choice();
    void comment_line_breaks_the_sequence();
    void double_click_hands_over();
    void picks_on_the_sky();
    void clear_keeps_last_row();
    void choice_slot_data();
    void choice_slot();
    void resize_rule();
    void insert_rows_data();
    void insert_rows();
    void insert_then_single_click();
    void remove_lines();
    void save_and_read_back();
    void long_lines_cost_nothing_to_show();
    void reading_shows_progress_without_stalls();
    void cancel_leaves_the_list_as_it_was();
    void cancel_button_keeps_its_place();
    void records_join_once_every_line_is_parsed();
    void own_lines_take_clicks_while_a_file_goes_in();
    void edits_and_clear_while_a_file_goes_in_data();
    void edits_and_clear_while_a_file_goes_in();
    void readings_queue_and_clear_cancels();
    void memory_comes_back_after_clear();
    void save_runs_while_the_list_is_used();
    void saves_land_in_the_order_asked_data();
    void saves_land_in_the_order_asked();
    void recovery_file_read_in_its_turn();
    void failed_save_keeps_old_file_data();
    void failed_save_keeps_old_file();

private:
    QString write_file(const QByteArray &contents);
    QListWidget *list() const { return window->findChild<QListWidget *>(QStringLiteral("zor_obj_lst")); }
    void click(int row);
    QStringList lines() const;

    QList<ZOR_object *> objects;
    ZOR_object telescope;
    RecordingTarget receiver;
    std::unique_ptr<ListAndSky> joined;
    ZOR_list *window = nullptr;
    ZOR_sky *sky = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestListWindow::init()
{
    local_sidereal_time = 1000;
    telescope.invalid = false;
    receiver.calls.clear();
    dir.reset(new QTemporaryDir);
    joined.reset(new ListAndSky(objects, telescope));
    window = joined->list();
    sky = joined->sky();
    window->set_target(&receiver);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestListWindow::cleanup()
{
    joined.reset();
    qDeleteAll(objects);
    objects.clear();
}

QString TestListWindow::write_file(const QByteArray &contents)
{
    static int count = 0;
    return write_test_file(*dir, QStringLiteral("list%1.lst").arg(++count), contents);
}

void TestListWindow::click(int row)
{
    QListWidget *widget = list();
    const QRect rect = widget->visualItemRect(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

QStringList TestListWindow::lines() const
{
    QStringList texts;
    for (int i = 0; i < list()->count(); ++i)
        texts << list()->item(i)->text();
    return texts;
}

void TestListWindow::read_keeps_lines_and_records_in_step()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    QCOMPARE(lines(), QString::fromLatin1(sample).split('\n', Qt::KeepEmptyParts).mid(0, 6));
    QCOMPARE(objects.size(), 6);
    const QList<bool> invalid = {true, false, true, false, true, true};
    for (int i = 0; i < objects.size(); ++i)
        QCOMPARE(objects.at(i)->invalid, invalid.at(i));
    const ZOR_object *m31 = objects.at(1);
    QCOMPARE(m31->name, QStringLiteral("M 31"));
    QCOMPARE(m31->ra_str, QStringLiteral("00:42:44.3"));
    QCOMPARE(m31->decl_str, QStringLiteral("+41:16:09"));
    QCOMPARE(m31->epoch_str, QStringLiteral("2000.0"));
    QCOMPARE(m31->decl_arcsec, 41 * 3600.0 + 16 * 60 + 9);
    QVERIFY(objects.at(4)->name.isEmpty());
    QCOMPARE(list()->currentRow(), -1);
}

void TestListWindow::read_empty_file()
{
    objects << new ZOR_object;
    list()->addItem(QStringLiteral("# kept"));
    sky->select_row(0);
    const QString path = write_file(QByteArray());
    QVERIFY(read_and_wait(window, path));
    QCOMPARE(lines(), QStringList{QStringLiteral("# kept")});
    QCOMPARE(window->last_file_name(), path);
}

void TestListWindow::read_twice_lists_twice()
{
    const QString path = write_file(sample);
    QVERIFY(read_and_wait(window, path));
    QVERIFY(read_and_wait(window, path));
    QCOMPARE(list()->count(), 12);
    QCOMPARE(objects.size(), 12);
    QCOMPARE(objects.at(7)->name, QStringLiteral("M 31"));
    QCOMPARE(list()->item(7)->text(), list()->item(1)->text());
}

// A long file is read by two threads and its lines reach the view in one go:
// every record must still belong to its line, and the view must show and
// pick the new rows like any other.
void TestListWindow::long_file_read_in_parts()
{
    window->insert_comment(0, QStringLiteral("kept"));
    list()->setCurrentRow(0);
    QByteArray contents;
    QStringList written;
    for (int i = 0; i < 10000; ++i) {
        QString line;
        if (i % 97 == 0)
            line = QString::fromUtf8("# \xd0\x9f\xd0\xbe\xd0\xbb\xd0\xb5 %1").arg(i);
        else if (i % 31 == 0)
            line = QStringLiteral("%1 %2 %3 ; -%4 00 30 ; 15-Mar-2021 # Star %1").arg(i % 24).arg(i % 60).arg(i % 60).arg(i % 90);
        else
            line = QStringLiteral(" %1 %2 %3.5  : +%4 10 20   ; 2000.0 # HD %5").arg(i % 24).arg(i % 60).arg(i % 59).arg(i % 89).arg(i);
        written << line;
        contents += line.toUtf8() + '\n';
    }
    QVERIFY(read_and_wait(window, write_file(contents)));

    QCOMPARE(list()->count(), 10001);
    QCOMPARE(objects.size(), 10001);
    QCOMPARE(list()->currentRow(), 0);
    for (int i = 0; i < written.size(); ++i) {
        QCOMPARE(list()->item(i + 1)->text(), written.at(i));
        const ZOR_object *record = objects.at(i + 1);
        const ZOR_lst_entry entry = parse_lst_line(written.at(i));
        QCOMPARE(record->invalid, !entry.target);
        if (!entry.target)
            continue;
        ZOR_object expected;
        expected.set_object(entry.name, entry.ra, entry.dec, entry.epoch);
        QCOMPARE(record->name, expected.name);
        QCOMPARE(record->ra_str, expected.ra_str);
        QCOMPARE(record->decl_str, expected.decl_str);
        QCOMPARE(record->epoch_str, expected.epoch_str);
        QCOMPARE(record->ra_sec, expected.ra_sec);
        QCOMPARE(record->decl_arcsec, expected.decl_arcsec);
        QCOMPARE(record->a_arcsec, expected.a_arcsec);
        QCOMPARE(record->z_arcsec, expected.z_arcsec);
    }

    const int last = list()->count() - 1;
    list()->scrollToBottom();
    QVERIFY(list()->viewport()->rect().contains(list()->visualItemRect(list()->item(last)).center()));
    click(last);
    click(last);
    QCOMPARE(receiver.calls.size(), 1);
    QCOMPARE(receiver.calls.first().first(), QStringLiteral("HD 9999"));
    QCOMPARE(sky->selected_row(), last);
}

void TestListWindow::unreadable_file_reported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");   // empty: the system's own
    QTest::newRow("missing") << "missing" << "";
    // Opening a pipe for reading waits for a writer: it must not be opened.
    QTest::newRow("named pipe") << "fifo" << "Not a regular file";
    QTest::newRow("folder") << "folder" << "Not a regular file";
}

void TestListWindow::unreadable_file_reported()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = dir->filePath(kind + QStringLiteral(".lst"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    ModalBoxCloser closer;
    closer.arm();
    QByteArray err;
    {
        StdCapture capture;
        QVERIFY(!read_and_wait(window, path));
        err = capture.err();
    }
    QVERIFY(closer.seen);
    QVERIFY2(closer.text.contains(path), qPrintable(closer.text));
    QVERIFY2(err.startsWith("Cannot read the objects list " + path.toLocal8Bit() + ": "), err.constData());
    if (!reason.isEmpty()) {
        QVERIFY2(closer.text.endsWith(QStringLiteral("\n") + reason), qPrintable(closer.text));
        QVERIFY2(err.endsWith(": " + reason.toLocal8Bit() + "\n"), err.constData());
    }
    QVERIFY(objects.isEmpty());
    QVERIFY(window->last_file_name().isEmpty());
}

// Line ends are found after decoding: a UTF-16 CR LF is two characters, not
// bytes to drop one by one.
void TestListWindow::utf16_lines_with_cr_lf()
{
    const QByteArray bytes("\xff\xfe" "1\0" "2\0" "\r\0\n\0" "3\0" "\r\0\n\0"
                           "\x0d\x01\r\0\n\0", 20);
    QVERIFY(read_and_wait(window, write_file(bytes)));
    QCOMPARE(lines(), QStringList({QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("\u010d")}));
    QCOMPARE(objects.size(), 3);
}

void TestListWindow::form_and_texts()
{
    auto *box = window->findChild<QGroupBox *>(QStringLiteral("zor_btn_box"));
    auto *clear = window->findChild<QPushButton *>(QStringLiteral("zor_clr_lst_btn"));
    auto *read = window->findChild<QPushButton *>(QStringLiteral("zor_get_lst_btn"));
    auto *holder = window->findChild<QWidget *>(QStringLiteral("zor_obj_box"));
    QCOMPARE(window->objectName(), QStringLiteral("ZOR_list"));
    QCOMPARE(window->size(), QSize(550, 500));
    QCOMPARE(window->frameShape(), QFrame::StyledPanel);
    QCOMPARE(window->frameShadow(), QFrame::Raised);
    QCOMPARE(window->windowTitle(), QStringLiteral("ZOR List"));
    QCOMPARE(box->geometry(), QRect(0, 0, 569, 56));
    QCOMPARE(box->minimumSize(), QSize(0, 50));
    QCOMPARE(box->font().pointSize(), 12);
    QVERIFY(box->font().italic());
    QCOMPARE(box->title(), QStringLiteral("         LIst of observational objects."));
    QCOMPARE(clear->geometry(), QRect(5, 25, 131, 24));
    QCOMPARE(read->geometry(), QRect(145, 25, 141, 24));
    for (QPushButton *button : {clear, read}) {
        QCOMPARE(button->font().pointSize(), 10);
        QCOMPARE(button->font().weight(), 75);
        QVERIFY(!button->font().italic());
    }
    QCOMPARE(clear->text(), QStringLiteral("Clear list"));
    QCOMPARE(clear->toolTip(), QStringLiteral("<html><head/><body><p>Clear objects list</p></body></html>"));
    QCOMPARE(read->text(), QStringLiteral("Read .lst file"));
    QCOMPARE(read->toolTip(),
             QStringLiteral("<html><head/><body><p>Select .lst file, Read it and Add objects to list</p></body></html>"));
    QCOMPARE(holder->geometry(), QRect(0, 50, 1920, 1080));
    QCOMPARE(list()->parentWidget(), holder);
    QCOMPARE(list()->geometry(), QRect(5, 5, 541, 441));
    QCOMPARE(list()->font().family(), QStringLiteral("Monospace"));
    QCOMPARE(list()->font().pointSize(), 10);
    QCOMPARE(QLocale().language(), QLocale::C);
}

void TestListWindow::two_step_choice()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    click(1);
    QCOMPARE(sky->selected_row(), 1);
    QVERIFY(receiver.calls.isEmpty());
    click(1);
    QCOMPARE(receiver.calls, (QList<QStringList>{{"M 31", "00:42:44.3", "+41:16:09", "2000.0"}}));
}

void TestListWindow::comment_line_breaks_the_sequence()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    click(3);
    click(2);
    QCOMPARE(sky->selected_row(), 3);   // a comment line marks nothing
    click(3);
    QVERIFY(receiver.calls.isEmpty());
    click(3);
    QCOMPARE(receiver.calls.size(), 1);
    QCOMPARE(receiver.calls.first().first(), QStringLiteral("NGC 7331"));
}

void TestListWindow::double_click_hands_over()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    QListWidget *widget = list();
    emit widget->itemDoubleClicked(widget->item(3));
    QCOMPARE(receiver.calls.size(), 1);
    QCOMPARE(sky->selected_row(), 3);
    emit widget->itemDoubleClicked(widget->item(0));
    QCOMPARE(receiver.calls.size(), 1);
}

void TestListWindow::picks_on_the_sky()
{
    QVERIFY(read_and_wait(window, write_file(" 1 0 0 : +30 0 0 # High\n 2 0 0 : +20 0 0 # Other\n")));
    local_sidereal_time = 3600;   // "High" on the meridian
    sky->resize(550, 550);
    sky->show();
    QVERIFY(QTest::qWaitForWindowExposed(sky));
    sky->repaint();
    const QPoint high(objects.at(0)->sky_x, objects.at(0)->sky_y);
    QVERIFY(high.x() > 0);
    QTest::mouseClick(sky, Qt::LeftButton, Qt::NoModifier, high);
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(receiver.calls.isEmpty());
    QTest::mouseClick(sky, Qt::LeftButton, Qt::NoModifier, high);
    QCOMPARE(receiver.calls.size(), 1);
    QCOMPARE(receiver.calls.first().first(), QStringLiteral("High"));
    // A double-click (a press, then the double-click event) picks twice: the form is filled at once.
    const QPoint other(objects.at(1)->sky_x, objects.at(1)->sky_y);
    QTest::mouseClick(sky, Qt::LeftButton, Qt::NoModifier, other);
    QTest::mouseDClick(sky, Qt::LeftButton, Qt::NoModifier, other);
    QCOMPARE(receiver.calls.size(), 2);
    QCOMPARE(receiver.calls.last().first(), QStringLiteral("Other"));
    QCOMPARE(list()->currentRow(), 1);
    // Rows outside the list are ignored.
    window->select_from_sky(7);
    QCOMPARE(list()->currentRow(), 1);
}

void TestListWindow::clear_keeps_last_row()
{
    const QString path = write_file(sample);
    QVERIFY(read_and_wait(window, path));
    click(1);
    QPushButton *clear = window->findChild<QPushButton *>(QStringLiteral("zor_clr_lst_btn"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(list()->count(), 0);
    QVERIFY(objects.isEmpty());
    QCOMPARE(sky->selected_row(), -1);
    QVERIFY(read_and_wait(window, path));
    click(1);
    QCOMPARE(receiver.calls.size(), 1);
}

void TestListWindow::choice_slot_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("handed");
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("beyond the end") << 6 << 0;
    QTest::newRow("comment line") << 0 << 0;
    QTest::newRow("object line") << 3 << 1;
}

void TestListWindow::choice_slot()
{
    QFETCH(int, row);
    QFETCH(int, handed);
    QVERIFY(read_and_wait(window, write_file(sample)));
    window->zor_list_choice(row);
    QCOMPARE(receiver.calls.size(), handed);
    QCOMPARE(sky->selected_row(), handed ? row : -1);
}

void TestListWindow::resize_rule()
{
    // The first resize after construction (the one showing the window) moved nothing.
    QCOMPARE(list()->size(), QSize(541, 441));
    auto *box = window->findChild<QGroupBox *>(QStringLiteral("zor_btn_box"));
    window->resize(650, 550);
    QCOMPARE(list()->size(), QSize(641, 491));
    QCOMPARE(box->size(), QSize(669, 56));
    window->resize(600, 500);
    QCOMPARE(list()->size(), QSize(591, 441));
}

void TestListWindow::insert_rows_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inserted");
    QTest::newRow("empty list, row 0") << 0 << 0 << true;
    QTest::newRow("empty list, row 1") << 0 << 1 << false;
    QTest::newRow("three lines, row 3 appends") << 3 << 3 << true;
    QTest::newRow("three lines, row 4") << 3 << 4 << false;
    QTest::newRow("negative") << 3 << -1 << false;
    QTest::newRow("middle") << 3 << 1 << true;
}

void TestListWindow::insert_rows()
{
    QFETCH(int, lines);
    QFETCH(int, row);
    QFETCH(bool, inserted);
    for (int i = 0; i < lines; ++i)
        window->insert_comment(i, QStringLiteral("c%1").arg(i));
    window->insert_object(row, QStringLiteral("M 31"), QStringLiteral("00:42:44.3"),
                          QStringLiteral("+41:16:09"), QStringLiteral("2000.0"));
    QCOMPARE(objects.size(), lines + inserted);
    QCOMPARE(list()->count(), lines + inserted);
    if (!inserted)
        return;
    QCOMPARE(list()->item(row)->text(), QStringLiteral(" 00 42 44.3  : +41 16 09   ; 2000.0 # M 31"));
    QVERIFY(!objects.at(row)->invalid);
    QCOMPARE(objects.at(row)->ra_str, QStringLiteral("00:42:44.3"));
    QCOMPARE(list()->currentRow(), row);
    QCOMPARE(window->current_row(), row);
}

void TestListWindow::insert_then_single_click()
{
    window->insert_comment(0, QStringLiteral("header"));
    window->insert_object(1, QString(), QStringLiteral("5:00:00"), QStringLiteral("--5:00:00"), QStringLiteral("2000.0"));
    QCOMPARE(list()->item(1)->text(), QStringLiteral(" 5 00 00     : --5 00 00   ; 2000.0 # "));
    click(1);
    QCOMPARE(receiver.calls, (QList<QStringList>{{"", "5:00:00", "--5:00:00", "2000.0"}}));
    // Texts that describe no object make a comment line of the name.
    window->insert_object(0, QStringLiteral("Vega"), QStringLiteral("5"), QStringLiteral("+45:00:00"), QString());
    QCOMPARE(list()->item(0)->text(), QStringLiteral("# Vega"));
    QVERIFY(objects.at(0)->invalid);
    QVERIFY(objects.at(0)->name.isEmpty());
}

void TestListWindow::remove_lines()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    window->remove_line(-1);
    window->remove_line(6);
    QCOMPARE(objects.size(), 6);
    list()->setCurrentRow(2);
    window->remove_line(1);
    QCOMPARE(objects.size(), 5);
    QCOMPARE(list()->count(), 5);
    QCOMPARE(objects.at(2)->name, QStringLiteral("NGC 7331"));
    QCOMPARE(list()->item(2)->text(), QString::fromLatin1(sample).split('\n').at(3));
    while (!objects.isEmpty())
        window->remove_line(0);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(window->current_row(), 0);
    QCOMPARE(sky->selected_row(), -1);
    // The last removal left last_row at 0: the first line read next is chosen at one click.
    QVERIFY(read_and_wait(window, write_file(" 1 2 3 : 4 5 6 # First\n")));
    click(0);
    QCOMPARE(receiver.calls.size(), 1);
}

void TestListWindow::save_and_read_back()
{
    QVERIFY(read_and_wait(window, write_file(sample)));
    window->insert_object(6, QStringLiteral("Dated"), QStringLiteral("1:2:3"), QStringLiteral("-4:5:6"),
                          QStringLiteral("15-Mar-2021"));
    window->insert_comment(0, QStringLiteral("top"));
    const QStringList saved = lines();
    const QString path = dir->filePath(QStringLiteral("saved.lst"));
    QVERIFY(save_and_wait(window, path));
    QCOMPARE(window->last_file_name(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (saved.join('\n') + '\n').toUtf8());
    file.close();

    window->on_zor_clr_lst_btn_clicked();
    QVERIFY(read_and_wait(window, path));
    QCOMPARE(lines(), saved);
    const ZOR_object *dated = objects.at(7);
    QCOMPARE(dated->name, QStringLiteral("Dated"));
    QCOMPARE(dated->ra_str, QStringLiteral("1:2:3"));
    QCOMPARE(dated->decl_str, QStringLiteral("-4:5:6"));
    QCOMPARE(dated->epoch_str, QStringLiteral("2021.2"));
}

// A 10 MB line (a wrong file, or one with CR-only line ends) and an object
// with a name of a million characters: shown cut with an ellipsis, drawn,
// selected and handed to the sky in no time, saved whole.
void TestListWindow::long_lines_cost_nothing_to_show()
{
    const QByteArray huge(10 * 1024 * 1024, 'x');
    const QByteArray long_name(1000 * 1000, 'n');
    const QByteArray contents = "# " + huge + "\n 00 42 44.3  : +41 16 09   ; 2000.0 # " + long_name + "\nshort\n";
    QVERIFY(read_and_wait(window, write_file(contents)));
    QCOMPARE(objects.size(), 3);
    QCOMPARE(objects.at(1)->name.size(), long_name.size());
    const QString shown = list()->item(0)->text();
    QCOMPARE(shown.size(), shown_line_chars + 1);
    QVERIFY(shown.startsWith(QLatin1String("# xxx")) && shown.endsWith(QChar(0x2026)));
    QCOMPARE(lst_line_text(list()->item(0)).size(), huge.size() + 2);
    QCOMPARE(list()->item(2)->text(), QStringLiteral("short"));

    QElapsedTimer timer;
    timer.start();
    window->grab();
    click(1);
    click(0);
    click(1);
    sky->resize(550, 550);
    sky->grab();
    // Whole, each of these took seconds; cut, a few milliseconds.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(sky->selected_row(), 1);

    // The tooltip of the cut line shows more of it, cut too.
    const QRect rect = list()->visualItemRect(list()->item(0));
    QHelpEvent help(QEvent::ToolTip, rect.center(), list()->viewport()->mapToGlobal(rect.center()));
    QCoreApplication::sendEvent(list()->viewport(), &help);
    QCOMPARE(QToolTip::text().size(), tooltip_line_chars + 1);
    QToolTip::hideText();

    // Saved byte for byte.
    const QString copy = dir->filePath(QStringLiteral("copy.lst"));
    QVERIFY(save_and_wait(window, copy));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == contents);
}

// Reading a large list and clearing it leaves the program about as large as
// before: the arena keeps only a few blocks, the heap gives its pages back.
namespace {

// The longest gap between the ticks of a 5 ms timer while the condition
// is not yet met.
qint64 longest_pause_until(const std::function<bool()> &condition, const std::function<void()> &each_tick)
{
    QTimer tick;
    QElapsedTimer since_tick;
    qint64 longest = 0;
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, since_tick.restart());
        each_tick();
        if (condition())
            loop.quit();
    });
    since_tick.start();
    tick.start(5);
    loop.exec();
    return longest;
}

} // namespace

// A large file and a file of one 10 MB line are read while the window's
// event loop keeps running: a progress bar with Cancel shows, the records
// join all at once at the end, and no line is ever shown without its record.
void TestListWindow::reading_shows_progress_without_stalls()
{
    set_durations(test_durations());
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    QWidget *bar = window->findChild<QWidget *>(QStringLiteral("reading_bar"));
    QVERIFY(bar && !bar->isVisible());
    const QString large = write_file(catalogue(400000));
    const QString long_line = write_file("# " + QByteArray(10 * 1024 * 1024, 'x') + "\n");
    for (const QString &path : {large, long_line}) {
        const int before = objects.size();
        const int file_lines = path == large ? 400000 : 1;
        bool bar_seen = false;
        bool list_grew_in_parts = false;
        bool line_without_record = false;
        QVERIFY(window->start_reading(path));
        const qint64 longest = longest_pause_until([&] { return !window->reading_under_way(); }, [&] {
            bar_seen = bar_seen || bar->isVisible();
            list_grew_in_parts = list_grew_in_parts || (objects.size() != before && objects.size() != before + file_lines);
            line_without_record = line_without_record || list()->count() > objects.size();
        });
        // Generous for a loaded machine and the sanitizers; the benchmark holds the real target.
        QVERIFY2(longest < 1500, qPrintable(QString::number(longest)));
        QVERIFY(!list_grew_in_parts);
        QVERIFY(!line_without_record);
        if (path == large) {
            QVERIFY(bar_seen);
            QCOMPARE(objects.size(), before + 400000);
            QCOMPARE(objects.last()->name, QStringLiteral("Star 399999"));
            QCOMPARE(list()->count(), objects.size());
        }
        QVERIFY(wait_until([&] { return !bar->isVisible(); }));
    }
    QCOMPARE(objects.size(), 400001);
}

// The bar's Cancel stays where it is from the bar's showing to the reading's
// end and a while after, disabled then: a click aimed at it as the reading
// ends never reaches the list line beneath.
void TestListWindow::cancel_button_keeps_its_place()
{
    ZOR_durations shortened = test_durations();
    shortened.reading_bar_ms = 0;
    // Longer than the test: the bar is still there when the click comes.
    shortened.reading_bar_linger_ms = 600000;
    set_durations(shortened);
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    QVERIFY(read_and_wait(window, write_file(sample.repeated(100))));
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("reading_cancel"));
    auto *progress = window->findChild<QProgressBar *>();
    QWidget *bar = window->findChild<QWidget *>(QStringLiteral("reading_bar"));

    const int records_before = objects.size();
    QVERIFY(window->start_reading(write_file(catalogue(300000))));
    QVERIFY(wait_until([&] { return bar->isVisible(); }));
    const QRect place(cancel->mapTo(window, QPoint(0, 0)), cancel->size());
    bool moved = false;
    bool disabled_while_reading = false;
    bool busy_bar = false;
    QVERIFY(wait_until([&] {
        moved = moved || QRect(cancel->mapTo(window, QPoint(0, 0)), cancel->size()) != place || !cancel->isVisible();
        disabled_while_reading = disabled_while_reading || (window->reading_under_way() && !cancel->isEnabled());
        busy_bar = busy_bar || progress->maximum() == 0;
        return !window->reading_under_way();
    }, 60000));
    QVERIFY(!moved);
    QVERIFY(!disabled_while_reading);
    QVERIFY(!busy_bar);

    // Ended: the bar stays with its button disabled, in the same place.
    QVERIFY(bar->isVisible());
    QVERIFY(!cancel->isEnabled());
    QCOMPARE(QRect(cancel->mapTo(window, QPoint(0, 0)), cancel->size()), place);
    QCOMPARE(progress->value(), 100);
    const int current = list()->currentRow();
    QSignalSpy clicked(list(), &QListWidget::itemClicked);
    QWidget *under = window->childAt(window->mapFromGlobal(cancel->mapToGlobal(cancel->rect().center())));
    QCOMPARE(under, static_cast<QWidget *>(cancel));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(list()->currentRow(), current);
    QCOMPARE(objects.size(), records_before + 300000);
}

// Cancelled at any point (the bar's button, or at once), a reading leaves
// the list, its records and its saved state exactly as they were.
void TestListWindow::cancel_leaves_the_list_as_it_was()
{
    set_durations(test_durations());
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    QVERIFY(read_and_wait(window, write_file(sample)));
    const QStringList before = lines();
    const int records = objects.size();
    const QString large = write_file(catalogue(300000));

    // At once.
    QVERIFY(window->start_reading(large));
    window->cancel_reading();
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }));
    QCOMPARE(lines(), before);
    QCOMPARE(objects.size(), records);

    // With the bar's button, once it shows.
    QWidget *bar = window->findChild<QWidget *>(QStringLiteral("reading_bar"));
    QVERIFY(window->start_reading(large));
    QVERIFY(wait_until([&] { return bar->isVisible() || !window->reading_under_way(); }));
    if (window->reading_under_way())
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("reading_cancel")), Qt::LeftButton);
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }));
    QCOMPARE(lines(), before);
    QCOMPARE(objects.size(), records);
    QVERIFY(!window->has_unsaved_edits());
    QVERIFY(wait_until([&] { return !bar->isVisible(); }));

    // Read already, while its lines go into the list in slices: a timer of
    // no interval runs between any two slices.
    bool caught_inserting = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (!caught_inserting && window->reading_under_way() && list()->count() > before.size()) {
            caught_inserting = true;
            window->cancel_reading();
        }
    });
    watch.start(0);
    const QString huge = write_file(catalogue(600000));
    QVERIFY(window->start_reading(huge));
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }, 60000));
    watch.stop();
    QVERIFY(caught_inserting);
    QCOMPARE(lines(), before);
    QCOMPARE(objects.size(), records);
    list()->grab();

    // A save at such a moment writes the whole list, the file's lines
    // included: they are the list's once their records have joined.
    const QString reference = write_file(QByteArray());
    const QString saved_meanwhile = reference + QStringLiteral(".meanwhile");
    caught_inserting = false;
    disconnect(&watch, nullptr, nullptr, nullptr);
    connect(&watch, &QTimer::timeout, [&] {
        if (!caught_inserting && window->reading_under_way() && list()->count() > before.size()) {
            caught_inserting = true;
            QVERIFY(save_and_wait(window, saved_meanwhile));
        }
    });
    watch.start(0);
    QVERIFY(window->start_reading(huge));
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }, 60000));
    watch.stop();
    QVERIFY(caught_inserting);
    QVERIFY(save_and_wait(window, reference));
    QFile expected(reference);
    QFile written(saved_meanwhile);
    QVERIFY(expected.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected.readAll());
}

// The window's thread may end a slice right after the file's last line went
// into the widget, long before the worker has parsed the lines: the records
// still join the list only once all are filled in. With no time to a slice,
// each ends after 255 steps, and 510 records and 510 lines make four slices.
void TestListWindow::records_join_once_every_line_is_parsed()
{
    ZOR_durations shortened = test_durations();
    shortened.reading_slice_ms = 0;
    set_durations(shortened);
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    const int file_lines = 510;
    const QByteArray long_name(20000, 'x');
    QByteArray contents;
    for (int i = 0; i < file_lines; ++i)
        contents += " 12 34 56.7  : +12 34 56   ; 2000.0 # Star " + QByteArray::number(i) + ' ' + long_name + '\n';
    QVERIFY(read_and_wait(window, write_file(contents)));
    QCOMPARE(objects.size(), file_lines);
    for (int i = 0; i < file_lines; ++i) {
        QVERIFY2(!objects.at(i)->invalid, qPrintable(QString::number(i)));
        QCOMPARE(objects.at(i)->name, QStringLiteral("Star %1 ").arg(i) + QString::fromLatin1(long_name));
    }
}

// A file's lines are put into the widget in slices once their records have
// joined the list, and laid out at once at the end: meanwhile the list's own
// lines answer clicks as always, each handing over its own record.
void TestListWindow::own_lines_take_clicks_while_a_file_goes_in()
{
    ZOR_durations shortened = test_durations();
    shortened.reading_slice_ms = 0;
    set_durations(shortened);
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    QVERIFY(read_and_wait(window, write_file(sample)));
    const int own = objects.size();
    const int file_lines = 5000;
    bool clicked = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (clicked || !window->reading_under_way() || list()->count() <= own)
            return;
        clicked = true;
        QVERIFY(list()->count() < own + file_lines);
        QCOMPARE(objects.size(), own + file_lines);
        click(1);
        click(1);
        QCOMPARE(receiver.calls.size(), 1);
        QCOMPARE(receiver.calls.first().first(), QStringLiteral("M 31"));
    });
    watch.start(0);
    QVERIFY(window->start_reading(write_file(catalogue(file_lines))));
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }, 60000));
    watch.stop();
    QVERIFY(clicked);
    QCOMPARE(list()->count(), own + file_lines);
    click(own);
    click(own);
    QCOMPARE(receiver.calls.size(), 2);
    QCOMPARE(receiver.calls.last().first(), QStringLiteral("Star 0"));
}

// The file's lines go into the widget in slices once their records have
// joined: an edit of the list at that moment shows the rest at once, so that
// the lines stay in step with the records; the reading then ends (a Cancel
// comes too late), or Clear takes the whole list away.
void TestListWindow::edits_and_clear_while_a_file_goes_in_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("read to the end") << QStringLiteral("end");
    QTest::newRow("cancelled") << QStringLiteral("cancel");
    QTest::newRow("cleared") << QStringLiteral("clear");
}

void TestListWindow::edits_and_clear_while_a_file_goes_in()
{
    QFETCH(QString, then);
    // Slices of a few hundred lines: a fast machine makes a whole file's
    // items within one slice of the real length.
    ZOR_durations shortened = test_durations();
    shortened.reading_slice_ms = 0;
    set_durations(shortened);
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    QVERIFY(read_and_wait(window, write_file(sample)));
    const QStringList before = lines();
    const int file_lines = 300000;
    bool edited = false;
    int lines_right_after = -1;
    // Looked at between any two of the window's slices: posted after each,
    // as the window posts its next one, so that no speed of the machine lets
    // the reading end unseen. Calls still posted are dropped with their
    // context at the end of the test.
    QObject watching;
    std::function<void()> watch = [&] {
        if (!window->reading_under_way() || list()->count() <= before.size()) {
            QTimer::singleShot(0, &watching, watch);
            return;
        }
        edited = true;
        window->insert_object(0, QStringLiteral("Inserted"), QStringLiteral("01:02:03"), QStringLiteral("+04:05:06"),
                              QStringLiteral("2000.0"));
        if (then == QLatin1String("cancel"))
            window->cancel_reading();
        else if (then == QLatin1String("clear"))
            window->on_zor_clr_lst_btn_clicked();
        lines_right_after = list()->count();
        // A line of the new list, while the cleared reading's worker may still run.
        if (then == QLatin1String("clear"))
            window->insert_comment(0, QStringLiteral("After clearing"));
    };
    QVERIFY(window->start_reading(write_file(catalogue(file_lines))));
    QTimer::singleShot(0, &watching, watch);
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }, 60000));
    QVERIFY(edited);

    const QString inserted = object_line_text(QStringLiteral("Inserted"), QStringLiteral("01:02:03"),
                                              QStringLiteral("+04:05:06"), QStringLiteral("2000.0"));
    if (then == QLatin1String("clear")) {
        QCOMPARE(lines_right_after, 0);
        // Nothing of the cleared reading touches the new list.
        QCOMPARE(lines(), QStringList{comment_line_text(QStringLiteral("After clearing"))});
        QCOMPARE(objects.size(), 1);
        return;
    }
    // The edit showed the file's lines at once and so ended the reading: a
    // Cancel right after it comes too late.
    QCOMPARE(lines_right_after, before.size() + 1 + file_lines);
    const QStringList all = lines();
    QCOMPARE(all.size(), before.size() + 1 + file_lines);
    QCOMPARE(all.mid(0, before.size() + 1), QStringList{inserted} + before);
    QCOMPARE(objects.size(), all.size());
    QCOMPARE(objects.at(before.size() + 1)->name, QStringLiteral("Star 0"));
    QCOMPARE(objects.last()->name, QStringLiteral("Star %1").arg(file_lines - 1));
    QCOMPARE(objects.at(0)->name, QStringLiteral("Inserted"));
    // The view lays out exactly the list's rows (a batch at a time), as a
    // fresh layout does: the edit made it lay out the file's lines too.
    QListWidget *widget = list();
    QTRY_VERIFY_WITH_TIMEOUT(widget->visualItemRect(widget->item(widget->count() - 1)).isValid(), 20000);
    const int scroll_range = widget->verticalScrollBar()->maximum();
    widget->doItemsLayout();
    QTRY_VERIFY_WITH_TIMEOUT(widget->visualItemRect(widget->item(widget->count() - 1)).isValid(), 20000);
    QCOMPARE(scroll_range, widget->verticalScrollBar()->maximum());
}

// A second file asked for while one is read comes after it, in order; Clear
// cancels both.
void TestListWindow::readings_queue_and_clear_cancels()
{
    const QString first = write_file(catalogue(20000));
    const QString second = write_file(sample);
    QVERIFY(window->start_reading(first));
    QVERIFY(window->start_reading(second));
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }, 20000));
    QCOMPARE(objects.size(), 20006);
    QCOMPARE(objects.at(19999)->name, QStringLiteral("Star 19999"));
    QCOMPARE(objects.at(20001)->name, QStringLiteral("M 31"));

    QVERIFY(window->start_reading(first));
    QVERIFY(window->start_reading(second));
    window->on_zor_clr_lst_btn_clicked();
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }));
    QVERIFY(lines().isEmpty());
    QVERIFY(objects.isEmpty());
}

// A save writes the lines as they were when it was asked for, while the
// window's event loop runs on: an edit made meanwhile stays unsaved.
void TestListWindow::save_runs_while_the_list_is_used()
{
    const QByteArray contents = catalogue(200000);
    QVERIFY(read_and_wait(window, write_file(contents)));
    const QString copy = dir->filePath(QStringLiteral("copy.lst"));
    bool edited_meanwhile = false;
    QTimer::singleShot(0, [&] {
        edited_meanwhile = true;
        window->insert_comment(0, QStringLiteral("added while saving"));
    });
    QVERIFY(save_and_wait(window, copy));
    QVERIFY(edited_meanwhile);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == contents);
    QVERIFY(window->has_unsaved_edits());
    QCOMPARE(list()->item(0)->text(), QStringLiteral("# added while saving"));
}

// Whatever happens while a save's snapshot is taken, the files are written
// in the order the saves were asked for, and the list's saved state and
// remembered file follow the last of them.
void TestListWindow::saves_land_in_the_order_asked_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("an edit and a save to the same file") << "save same";
    QTest::newRow("an edit and a save to another file") << "save other";
    QTest::newRow("clear") << "clear";
    QTest::newRow("a file read") << "read";
}

void TestListWindow::saves_land_in_the_order_asked()
{
    QFETCH(QString, meanwhile);
    // A slice of no time pauses the snapshot after every 1024 lines.
    ZOR_durations shortened = test_durations();
    shortened.reading_slice_ms = 0;
    set_durations(shortened);
    const auto real_durations = qScopeGuard([] { set_durations(ZOR_durations()); });
    const QByteArray contents = catalogue(20000);
    QVERIFY(read_and_wait(window, write_file(contents)));
    const QByteArray edited = "# added while saving\n" + contents;
    const QString first = dir->filePath(QStringLiteral("first.lst"));
    const QString other = dir->filePath(QStringLiteral("other.lst"));
    const QString more = write_file(sample);

    bool paused = false;
    QTimer::singleShot(0, [&] {
        paused = true;
        if (meanwhile.startsWith(QStringLiteral("save"))) {
            window->insert_comment(0, QStringLiteral("added while saving"));
            QVERIFY(save_and_wait(window, meanwhile == QStringLiteral("save same") ? first : other));
        } else if (meanwhile == QStringLiteral("clear")) {
            window->on_zor_clr_lst_btn_clicked();
        } else {
            QVERIFY(window->start_reading(more));
        }
    });
    QVERIFY(save_and_wait(window, first));
    QVERIFY(paused);
    QVERIFY(wait_until([&] { return !window->reading_under_way(); }));

    const auto file = [](const QString &path) {
        QFile saved(path);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray("(missing)");
    };
    if (meanwhile == QStringLiteral("save same")) {
        QCOMPARE(file(first), edited);
        QCOMPARE(window->last_file_name(), first);
        QVERIFY(!window->has_unsaved_edits());
    } else if (meanwhile == QStringLiteral("save other")) {
        QCOMPARE(file(first), contents);
        QCOMPARE(file(other), edited);
        QCOMPARE(window->last_file_name(), other);
        QVERIFY(!window->has_unsaved_edits());
    } else if (meanwhile == QStringLiteral("clear")) {
        QCOMPARE(file(first), contents);
        QVERIFY(lines().isEmpty());
        QVERIFY(!window->has_unsaved_edits());
    } else {
        QCOMPARE(file(first), contents);
        QCOMPARE(lines().size(), 20000 + int(sample.count('\n')));
        QVERIFY(window->has_unsaved_edits());
    }
}

// A recovery file asked for while another file is read waits its turn; once
// in, the list is unsaved, the file is gone and saving still proposes the
// list's own file.
void TestListWindow::recovery_file_read_in_its_turn()
{
    const QString own = write_file(catalogue(20000));
    const QString recovery = write_file(sample);
    bool recovered = false;
    connect(window, &ZOR_list::recovery_read, this, [&](bool read) { recovered = read; });
    QVERIFY(window->start_reading(own));
    QVERIFY(window->read_recovery_file(recovery));
    QVERIFY(!window->read_recovery_file(recovery));   // one at a time
    QVERIFY(wait_until([&] { return recovered; }, 20000));
    QCOMPARE(lines().size(), 20000 + int(sample.count('\n')));
    QVERIFY(window->has_unsaved_edits());
    QVERIFY(!QFile::exists(recovery));
    QCOMPARE(window->last_file_name(), own);
}

void TestListWindow::memory_comes_back_after_clear()
{
    if (sanitized_build)
        QSKIP("the sanitizers keep freed memory in quarantine");
    const auto resident_mb = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        return statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(1).toDouble() * 4096 / (1024 * 1024) : 0.0;
    };
    const QString path = write_file(catalogue(300000));
    const double before = resident_mb();
    QVERIFY(read_and_wait(window, path));
    // Saving makes the file's text on a worker thread too.
    QVERIFY(save_and_wait(window, path + QStringLiteral(".saved")));
    const double loaded = resident_mb();
    QVERIFY2(loaded - before > 60, qPrintable(QStringLiteral("%1 -> %2 MB").arg(before).arg(loaded)));
    window->on_zor_clr_lst_btn_clicked();
    // A long list is deleted in slices between events, then the memory goes back.
    const ZOR_target_list *targets = window->target_list();
    QVERIFY(targets->disposing());
    QSignalSpy disposed(targets, &ZOR_target_list::disposed);
    QVERIFY(disposed.wait(60000));
    const double cleared = resident_mb();
    qInfo("%.0f -> %.0f -> %.0f MB", before, loaded, cleared);
    // The texts parsed on the reader's threads went back too, not only
    // the window thread's memory.
    QVERIFY2(cleared - before < 15,
             qPrintable(QStringLiteral("%1 -> %2 -> %3 MB").arg(before).arg(loaded).arg(cleared)));
}

void TestListWindow::failed_save_keeps_old_file_data()
{
    QTest::addColumn<bool>("folder_locked");
    QTest::addColumn<int>("error_number");
    QTest::newRow("folder not writable") << true << EACCES;
    // A file size limit cuts the write short as a full disk would.
    QTest::newRow("cut short by the system") << false << EFBIG;
}

// A save that fails names the system's reason and leaves the old file, the
// list and the remembered file name as they were.
void TestListWindow::failed_save_keeps_old_file()
{
    QFETCH(bool, folder_locked);
    QFETCH(int, error_number);
    QVERIFY(read_and_wait(window, write_file(sample.repeated(200))));
    const int lines_before = list()->count();
    const QString folder = dir->filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/old.lst");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("# the observer's old list\n");
    old.close();

    // Root may write anywhere: it saves as an ordinary user for the while.
    const bool root = ::geteuid() == 0;
    rlimit saved_limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    const auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
    if (folder_locked) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
        if (root)
            QCOMPARE(::seteuid(65534), 0);
    } else {
        rlimit small_limit = saved_limit;
        small_limit.rlim_cur = 20000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small_limit), 0);
    }
    ModalBoxCloser closer;
    closer.arm();
    QByteArray err;
    bool saved = true;
    {
        StdCapture capture;
        saved = save_and_wait(window, path);
        err = capture.err();
    }
    if (folder_locked && root)
        QCOMPARE(::seteuid(0), 0);
    ::setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, saved_signal);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY(!saved);
    QVERIFY(closer.seen);
    const QString reason = QString::fromLocal8Bit(std::strerror(error_number));
    QVERIFY2(closer.text.startsWith(QStringLiteral("Cannot save the objects list\n") + path + QStringLiteral("\n")),
             qPrintable(closer.text));
    QVERIFY2(closer.text.endsWith(QStringLiteral("\n") + reason), qPrintable(closer.text));
    QCOMPARE(err, "Cannot save the objects list " + path.toLocal8Bit() + ": " + reason.toLocal8Bit() + "\n");
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("# the observer's old list\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("old.lst")}));
    QVERIFY(window->last_file_name() != path);
    QCOMPARE(list()->count(), lines_before);
}

QTEST_MAIN(TestListWindow)
#include "test_list_window.moc"
