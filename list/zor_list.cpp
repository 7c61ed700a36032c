/*
 * Shows the target list in a list widget and turns clicks, file dialogs and calls from other
 * windows into changes of that list. Changes go to the target list first, and its signals then
 * bring the widget up to date; following_list keeps the widget's own current-row signal from being
 * written back meanwhile. Files are read one at a time, with later paths queued, and a long file's
 * rows become items in slices, so for a while the widget may hold fewer rows than the list. A
 * reading therefore ends only when its last row has an item. Methods that need an item for a given
 * row call show_every_row() first.
 */
#include "list/zor_list.h"
#include "ui_zor_list.h"

#include "base/diagnostics.h"
#include "base/durations.h"
#include "base/wall_clock.h"
#include "astro/zor_object.h"
#include "list/lst_format.h"
#include "list/list_follower.h"
#include "list/list_reading.h"
#include "list/list_save.h"
#include "list/lst_line_item.h"
#include "list/target_list.h"
#include "list/save_place.h"
#include "plan/plan_texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QHelpEvent>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QToolTip>
#include <QTextCodec>

ZOR_list::ZOR_list(QWidget *parent, QList<ZOR_object *> *objects)
    : QFrame(parent), ui(new Ui::ZOR_list), targets(new ZOR_target_list(objects, this)), objects(objects)
{
    ui->setupUi(this);
    // Set for the whole program: a QLocale made without arguments from here on writes numbers the
    // C way, with a decimal point.
    QLocale::setDefault(QLocale(QLocale::C, QLocale::AnyCountry));
    // One font, one line each: the view need not measure every item before
    // it paints, which matters for catalogues of many thousand lines.
    ui->zor_obj_lst->setUniformItemSizes(true);
    // Rows are laid out a batch at a time, the event loop running between
    // batches: a million rows at once would hold it up for 70 ms and more.
    ui->zor_obj_lst->setLayoutMode(QListView::Batched);
    ui->zor_obj_lst->setBatchSize(100000);
    connect(ui->zor_obj_lst, &QListWidget::itemClicked, this, &ZOR_list::zor_list_click);
    connect(ui->zor_obj_lst, &QListWidget::itemDoubleClicked, this, &ZOR_list::zor_list_doubleclick);
    // Only moves made in the widget itself go to the list. While the widget is following the list,
    // its current row passes through states that the list must not take over.
    connect(ui->zor_obj_lst, &QListWidget::currentRowChanged, targets, [this](int row) {
        if (!following_list)
            targets->set_current_row(row);
    });
    ui->zor_obj_lst->viewport()->installEventFilter(this);

    // Rows about to come or go first complete a file's rows still being shown.
    connect(targets, &ZOR_target_list::rows_about_to_be_inserted, this, &ZOR_list::show_every_row);
    // This runs when the rows are already in the list, so their texts can be looked up;
    // hide_rows() runs before they leave it, while the texts that the items show still exist.
    connect(targets, &ZOR_target_list::rows_inserted, this, &ZOR_list::show_rows);
    connect(targets, &ZOR_target_list::rows_about_to_be_removed, this, &ZOR_list::hide_rows);
    connect(targets, &ZOR_target_list::about_to_be_reset, this, &ZOR_list::hide_every_row);
    connect(targets, &ZOR_target_list::current_changed, this, &ZOR_list::follow_current_row);
    connect(targets, &ZOR_target_list::target_chosen, this, &ZOR_list::give_to_target);

    saving = new ZOR_list_saving(targets, this);
    connect(saving, &ZOR_list_saving::ended, this, &ZOR_list::save_ended);

    reading_bar = new QWidget(this);
    reading_bar->setObjectName(QStringLiteral("reading_bar"));
    reading_bar->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(reading_bar);
    layout->setContentsMargins(4, 2, 4, 2);
    reading_progress = new QProgressBar(reading_bar);
    reading_progress->setRange(0, 100);
    layout->addWidget(reading_progress);
    reading_cancel = new QPushButton(tr("Cancel"), reading_bar);
    reading_cancel->setObjectName(QStringLiteral("reading_cancel"));
    connect(reading_cancel, &QPushButton::clicked, this, &ZOR_list::cancel_reading);
    layout->addWidget(reading_cancel);
    reading_bar->hide();
    reading_bar_linger = new QTimer(this);
    reading_bar_linger->setSingleShot(true);
    connect(reading_bar_linger, &QTimer::timeout, reading_bar, &QWidget::hide);
}

bool ZOR_list::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || watched != ui->zor_obj_lst->viewport())
        return QFrame::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QListWidgetItem *item = ui->zor_obj_lst->itemAt(help->pos());
    // Where no line lies under the pointer, item is null and row is -1, for which record() gives
    // null; the tooltip is then hidden.
    const int row = ui->zor_obj_lst->row(item);
    if (!targets->record(row) || targets->record(row)->invalid) {
        // A line cut short in the list shows more of itself.
        if (item && item->data(full_line_role).isValid()) {
            QToolTip::showText(help->globalPos(), elided_line(lst_line_text(item), tooltip_line_chars),
                               ui->zor_obj_lst->viewport());
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const ZOR_object *object = targets->record(row);
    QToolTip::showText(help->globalPos(),
                       visibility_answer(*object, wall_clock_now(), ZOR_planner_clock(telescope_clock)),
                       ui->zor_obj_lst->viewport());
    return true;
}

// The order of the steps matters: the reading and the saving both work with targets, and the items
// show its texts, so targets goes after all three.
ZOR_list::~ZOR_list()
{
    // Waits for a worker still running.
    delete reading;
    // A save asked for is written whole before the program ends.
    delete saving;
    // The items show the list's lines, which go with it.
    ui->zor_obj_lst->clear();
    delete targets;
    delete ui;
}

void ZOR_list::set_telescope_clock(const ZOR_telescope_clock *clock)
{
    telescope_clock = clock;
}

void ZOR_list::set_sky(ZOR_list_follower *sky_view)
{
    sky = sky_view;
}

void ZOR_list::set_target(ZOR_object *receiver)
{
    target = receiver;
}

void ZOR_list::retranslate()
{
    ui->retranslateUi(this);
}

bool ZOR_list::has_unsaved_edits() const
{
    return targets->has_unsaved_edits();
}

// Runs on target_chosen, which choose() emits only for a row whose record exists and is a target,
// so record is not null here.
void ZOR_list::give_to_target(int row)
{
    const ZOR_object *record = targets->record(row);
    if (target)
        target->set_object(record->name, record->ra_str, record->decl_str, record->epoch_str);
}

// ---- The widget follows the list ------------------------------------------

void ZOR_list::show_rows(int first, int last)
{
    // The widget has an item for every other row by now, as show_every_row() ran before the
    // insert, so first is the right place in it too. A file of one line also comes this way and
    // needs no slices.
    if (first == last) {
        ui->zor_obj_lst->insertItem(first, LstLineItem::create(targets->line(first)));
        return;
    }
    // A file's lines, appended: made into items in slices, as a view fetches
    // more of a long model; until then the widget shows the list's first rows.
    appended_from = first;
    show_appended_rows();
}

// Makes one slice of items and queues itself for the next until all are there. The zero timer lets
// waiting events run between two slices.
void ZOR_list::show_appended_rows()
{
    // show_every_row() or a clear may have got there before the queued call; -1 then says that
    // nothing is left to show.
    if (appended_from < 0)
        return;
    if (append_items(durations().reading_slice_ms))
        all_rows_shown();
    else
        QTimer::singleShot(0, this, &ZOR_list::show_appended_rows);
}

void ZOR_list::show_every_row()
{
    if (appended_from < 0)
        return;
    // A negative limit means no limit: the remaining items are made in one go.
    append_items(-1);
    all_rows_shown();
}

// The view lays out the whole file's lines at once, instead of hearing of
// each, which costs it more than the items themselves.
bool ZOR_list::append_items(int slice_ms)
{
    QListWidget *lines = ui->zor_obj_lst;
    const QSignalBlocker quiet_model(lines->model());
    QElapsedTimer slice;
    slice.start();
    // Starts at the widget's own count, so each slice goes on where the last one stopped.
    for (int row = lines->count(); row < targets->count(); ++row) {
        lines->addItem(LstLineItem::create(targets->line(row)));
        // The clock is read only at rows that are multiples of 256, so a slice may overrun by up
        // to 255 items. If the time runs out on the very last row, the comparison still reports
        // the work as done.
        if (slice_ms >= 0 && row % 256 == 0 && slice.elapsed() >= slice_ms)
            return lines->count() == targets->count();
    }
    return true;
}

void ZOR_list::all_rows_shown()
{
    // Must be reset before end_reading(), which would otherwise take the rows as still being shown
    // and put the end off again.
    appended_from = -1;
    ui->zor_obj_lst->doItemsLayout();
    if (reading_ends_when_shown)
        end_reading();
}

void ZOR_list::hide_rows(int first, int last)
{
    // Gives the rows to be removed their items first, so that row numbers mean the same in widget
    // and list. After cancel_reading() has set appended_from to -1 this does nothing, and some of
    // the rows may have no item.
    show_every_row();
    QListWidget *lines = ui->zor_obj_lst;
    // Taking items out makes the widget choose a new current row by itself; the list works out its
    // own and tells it through current_changed.
    following_list = true;
    if (first == last) {
        delete lines->takeItem(first);
    } else {
        // Rows of a file not yet shown have no item.
        {
            // Goes from the back, so the numbers of the rows still to go do not shift. With rows
            // 200 to 5199 leaving and 1000 items made, it takes 999 down to 200. The model is
            // silent meanwhile, hence the layout afterwards.
            const QSignalBlocker quiet_model(lines->model());
            for (int row = qMin(last, lines->count() - 1); row >= first; --row)
                delete lines->takeItem(row);
        }
        lines->doItemsLayout();
    }
    following_list = false;
}

void ZOR_list::hide_every_row()
{
    // Drops what is left of a file being shown, as its rows are going too.
    appended_from = -1;
    following_list = true;
    ui->zor_obj_lst->clear();
    following_list = false;
}

void ZOR_list::follow_current_row(int row)
{
    // A row whose item is not made yet cannot become the widget's current one and is passed over.
    if (row == ui->zor_obj_lst->currentRow() || row >= ui->zor_obj_lst->count())
        return;
    following_list = true;
    ui->zor_obj_lst->setCurrentRow(row);
    following_list = false;
}

// ---- Choosing ---------------------------------------------------------------

void ZOR_list::zor_list_click(QListWidgetItem *item)
{
    const int row = ui->zor_obj_lst->row(item);
    const ZOR_object *record = targets->record(row);
    if (record && !record->invalid) {
        // A second click on the same line chooses it. With last_row 3, a click on 5 only selects
        // it on the sky; the next click on 5 also hands it to the telescope's form.
        if (row == last_row)
            targets->choose(row);
        if (sky)
            sky->select_row(row);
    }
    // Comment lines are remembered as well, so a click on one between two clicks on a target makes
    // the second a first click again.
    last_row = row;
}

void ZOR_list::zor_list_doubleclick(QListWidgetItem *item)
{
    const int row = ui->zor_obj_lst->row(item);
    const ZOR_object *record = targets->record(row);
    if (record && !record->invalid) {
        targets->choose(row);
        if (sky)
            sky->select_row(row);
    }
    last_row = row;
}

// Chooses and selects in one step, but leaves last_row and the widget's current row alone.
void ZOR_list::zor_list_choice(int row)
{
    const ZOR_object *record = targets->record(row);
    if (!record || record->invalid)
        return;
    targets->choose(row);
    if (sky)
        sky->select_row(row);
}

void ZOR_list::select_line(int row)
{
    if (row < 0 || row >= targets->count())
        return;
    // scrollToItem() needs the row's item, which a file still being shown may not have yet.
    show_every_row();
    targets->set_current_row(row);
    ui->zor_obj_lst->scrollToItem(ui->zor_obj_lst->item(row));
    // Counts as the first click: clicking this line next chooses it.
    last_row = row;
    if (sky)
        sky->select_row(row);
}

void ZOR_list::choose_line(int row)
{
    if (row < 0 || row >= targets->count())
        return;
    show_every_row();
    zor_list_doubleclick(ui->zor_obj_lst->item(row));
}

// The counterpart of zor_list_click() for a pick on the sky: the first pick makes the line
// current, a second one on the same line chooses it. The sky is not called back, as the pick came
// from there.
void ZOR_list::select_from_sky(int row)
{
    if (row < 0 || row >= targets->count())
        return;
    show_every_row();
    targets->set_current_row(row);
    const ZOR_object *record = targets->record(row);
    if (!record->invalid && row == last_row)
        targets->choose(row);
    last_row = row;
}

void ZOR_list::on_zor_clr_lst_btn_clicked()
{
    // Comes before the clear, so that a file still being read or waiting does not join the emptied
    // list.
    cancel_reading();
    targets->clear();
    if (sky)
        sky->select_row(-1);
}

void ZOR_list::resizeEvent(QResizeEvent *event)
{
    if (first_resize) {
        first_resize = false;
        return;
    }
    // The children grow by as much as the frame: from 400 by 300 to 450 by 320 the list gains 50
    // and 20, while the button box gains only the 50 in width.
    const QSize change = event->size() - event->oldSize();
    ui->zor_obj_lst->resize(ui->zor_obj_lst->size() + change);
    ui->zor_btn_box->resize(ui->zor_btn_box->width() + change.width(), ui->zor_btn_box->height());
    place_reading_bar();
}

// ---- Reading --------------------------------------------------------------

void ZOR_list::on_zor_get_lst_btn_clicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Choose objects list file"), QString(),
        QStringLiteral(".lst(*.lst);;") + tr("All files(*.*)"));
    if (!path.isEmpty())
        start_reading(path);
}

// True means the file was accepted, to be read now or after those before it; whether it could be
// read is told later by reading_done(). False means the error has been shown already.
bool ZOR_list::start_reading(const QString &path)
{
    // A named pipe or a device would block the reader until it is written to.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        report_file_error(tr("Cannot read the objects list"), path, tr("Not a regular file"));
        return false;
    }
    // Opened only to learn at once whether it can be; a missing file passes the check above and
    // fails here with the system's reason. The file closes again on return.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report_file_error(tr("Cannot read the objects list"), path, file.errorString());
        return false;
    }
    if (reading)
        waiting_paths << path;
    else
        begin_reading(path);
    return true;
}

// Expects no reading under way: start_reading() queues the path otherwise, and end_reading() calls
// this only after setting reading to null.
void ZOR_list::begin_reading(const QString &path)
{
    reading = new ZOR_list_reading(path, this);
    connect(reading, &ZOR_list_reading::progress, reading_progress, &QProgressBar::setValue);
    connect(reading, &ZOR_list_reading::done, this, &ZOR_list::reading_done);
    // A bar still shown from the last reading stays where it is, for this one.
    reading_bar_linger->stop();
    reading_cancel->setEnabled(true);
    reading_progress->setValue(0);
    // A short reading shows no bar at all; nor does one that has ended
    // while it waits to be deleted.
    const ZOR_list_reading *started = reading;
    // The timer belongs to the reading, so it dies with it. Comparing with started covers the time
    // between the end of a reading and its deletion, when another may have begun.
    QTimer::singleShot(durations().reading_bar_ms, reading, [this, started] {
        if (reading != started || reading_bar->isVisible())
            return;
        place_reading_bar();
        reading_bar->show();
        reading_bar->raise();
    });
}

void ZOR_list::cancel_reading()
{
    // A recovery file still waiting its turn is not read now.
    if (!recovery_path.isEmpty() && (!reading || reading->path() != recovery_path))
        recovery_done(false);
    // Emptied before the reading ends, or end_reading() would start the next file.
    waiting_paths.clear();
    if (!reading)
        return;
    reading->cancel();
    // Read already, its lines still being shown: they go again.
    if (reading_ends_when_shown) {
        // appended_from is set to -1 before the removal because hide_rows() would otherwise make
        // all the missing items and end the reading, and the end_reading() below would find none.
        // With 200 lines before a file of 5000, rows 200 to 5199 go.
        const int first = appended_from;
        appended_from = -1;
        targets->remove_rows(first, targets->count() - 1);
        end_reading();
    }
}

// The file's records and lines join the list, which shows them.
void ZOR_list::reading_done(bool read, const QString &error)
{
    last_read_ok = read;
    // Worked out before recovery_done() clears the path.
    const bool recovering = !recovery_path.isEmpty() && reading->path() == recovery_path;
    if (read) {
        // The file joins behind the lines already there, so the difference is the number of lines
        // it brought.
        const int before = targets->count();
        reading->hand_to(*targets);
        if (!recovering)
            emit file_read(reading->path(), targets->count() - before);
        if (sky)
            sky->list_changed();
        // Saving proposes the list's own file, never the recovery folder.
        if (!recovering)
            last_file = reading->path();
    } else if (!error.isEmpty()) {
        // A reading that stops without an error text ends without a message.
        report_file_error(tr("Cannot read the objects list"), reading->path(), error);
    }
    if (recovering)
        recovery_done(read);
    end_reading();
}

void ZOR_list::recovery_done(bool read)
{
    // Read into an empty list, the lines would count as saved, although the file they came from is
    // removed here. When the reading failed or was called off, the file stays on disk.
    if (read) {
        targets->mark_unsaved();
        QFile::remove(recovery_path);
    }
    // Cleared before the signal, so that a receiver can ask for another recovery file;
    // read_recovery_file() refuses while a path is set.
    recovery_path.clear();
    emit recovery_read(read);
}

// Called once the file is read and, if its rows were still being shown, a second time from
// all_rows_shown() or cancel_reading(). Only the call that finds no rows pending ends the reading.
void ZOR_list::end_reading()
{
    // Its lines are shown first.
    reading_ends_when_shown = appended_from >= 0;
    if (reading_ends_when_shown)
        return;
    // Not deleted at once, as this may run inside the reading's own done signal.
    reading->deleteLater();
    reading = nullptr;
    if (reading_bar->isVisible()) {
        reading_cancel->setEnabled(false);
        reading_progress->setValue(reading_progress->maximum());
        reading_bar_linger->start(durations().reading_bar_linger_ms);
    }
    // reading_finished comes only when the queue is empty, not after each file.
    if (!waiting_paths.isEmpty())
        begin_reading(waiting_paths.takeFirst());
    else
        emit reading_finished();
}

void ZOR_list::place_reading_bar()
{
    const QRect lines = ui->zor_obj_lst->geometry();
    const int height = reading_bar->sizeHint().height();
    // Lays the bar over the list's lower edge. QRect's bottom() is the last row inside, hence the
    // 1: a list from 10 to 309 and a bar 30 high give a top of 280.
    reading_bar->setGeometry(lines.left(), lines.bottom() + 1 - height, lines.width(), height);
}

// ---- Editing --------------------------------------------------------------

int ZOR_list::current_row() const
{
    // An empty list gives 0, the one row insert_object() accepts there; otherwise -1 is possible
    // when no line is current.
    return targets->is_empty() ? 0 : ui->zor_obj_lst->currentRow();
}

// Inserts a target or, when the coordinates describe none, a comment line made from the name. Rows
// 0 to the count are accepted, the count meaning after the last line.
void ZOR_list::insert_object(int row, QString name, QString ra, QString dec, QString epoch)
{
    const int count = targets->count();
    if (row < 0 || (count == 0 && row > 0) || row > count)
        return;
    // A comment line gets a record too, since record i must belong to line i. The list owns it
    // once insert() is called.
    auto *record = new ZOR_object;
    QString line;
    if (describes_object(ra, dec)) {
        record->set_object(name, ra, dec, epoch);
        record->invalid = false;
        line = object_line_text(name, ra, dec, epoch);
    } else {
        line = comment_line_text(name);
    }
    targets->insert(row, record, line);
    targets->set_current_row(row);
    last_row = row;
    if (sky)
        sky->list_changed();
}

void ZOR_list::insert_comment(int row, QString text)
{
    insert_object(row, text, QString(), QString(), QStringLiteral("2000.0"));
}

void ZOR_list::remove_line(int row)
{
    if (!targets->remove(row))
        return;
    // The line that became current counts as clicked once, so the next click on it chooses it.
    last_row = current_row();
    if (sky)
        sky->list_changed();
}

// ---- Saving ---------------------------------------------------------------

void ZOR_list::save_list()
{
    if (targets->is_empty())
        return;
    // Qt's own dialog adds the suffix to a name typed without one: "night" becomes "night.lst".
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral(".lst(*.lst)"), tr("All files(*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("lst"));
    const QString proposed = proposed_save_path(
        last_file,
        {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
         QStandardPaths::writableLocation(QStandardPaths::HomeLocation)},
        writable_folder);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    start_saving(dialog.selectedFiles().first());
}

// The whole list as text in the locale's encoding, put together on the calling thread.
QByteArray ZOR_list::list_bytes() const
{
    ZOR_lines_snapshot snapshot(targets->count());
    take_snapshot_rows(*targets, snapshot, -1);
    return QTextCodec::codecForLocale()->fromUnicode(snapshot.text());
}

// Returns the save's number; saving_finished carries the number of the save it reports, so a
// caller can match the two.
int ZOR_list::start_saving(const QString &path)
{
    return saving->start(path);
}

bool ZOR_list::saving_under_way() const
{
    return saving->under_way();
}

void ZOR_list::finish_saving()
{
    saving->finish();
}

// The list's saved state and remembered file follow the saves in the order
// they were asked for.
void ZOR_list::save_ended(int number, const QString &path, int edits_then, bool saved, const QString &reason)
{
    // edits_then keeps edits made during the writing unsaved. A failed save leaves both the
    // remembered file and the unsaved state as they were.
    if (saved) {
        last_file = path;
        targets->saved(edits_then);
        emit file_saved(path, targets->count());
    } else {
        report_file_error(tr("Cannot save the objects list"), path, reason);
    }
    emit saving_finished(number, saved);
}

// Writes before it returns and reports a failure only on the error output, as a message box would
// wait for an answer while the program is being stopped.
bool ZOR_list::write_recovery_file(const QString &path)
{
    QString reason;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !save_bytes(path, list_bytes(), &reason)) {
        write_err_line(tr("Cannot save the objects list") + QStringLiteral(" ") + path + QStringLiteral(": ") + reason);
        return false;
    }
    return true;
}

bool ZOR_list::read_recovery_file(const QString &path)
{
    // One recovery file at a time; start_reading() has shown the reason itself when it refuses.
    if (!recovery_path.isEmpty() || !start_reading(path))
        return false;
    recovery_path = path;
    return true;
}

void ZOR_list::report_file_error(const QString &what, const QString &path, const QString &reason)
{
    // Written out first, because the message box holds the caller up until it is closed.
    write_err_line(what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason);
    QMessageBox::warning(this, windowTitle(), what + QStringLiteral("\n") + path + QStringLiteral("\n") + reason);
}
