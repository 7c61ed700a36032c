/*
 * Shows the target list as a table of when each target can be observed. The rows go to the model
 * and to a background computation together; its courses come back in batches, and a timer gathers
 * them into fewer refreshes of the table. A change in the list or in the telescope's clock cancels
 * the work and starts again, at once or when the window is next shown. The selection runs both
 * ways between the table and the list, with a flag that stops it from echoing. Saving as CSV works
 * on a snapshot in another thread, one file at a time.
 */
#include "plan/zor_tonight.h"
#include "ui_zor_tonight.h"

#include "base/durations.h"
#include "base/wall_clock.h"
#include "gui/night_vision.h"
#include "list/save_place.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"
#include "plan/tonight_computation.h"
#include "plan/tonight_csv.h"
#include "plan/tonight_model.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QtConcurrent>

namespace {

// The longest that arrived courses wait before the table takes them in.
const int refresh_interval_ms = 500;

// Names that keep a column's place in the settings whatever the language.
const char *const column_keys[ZOR_tonight_model::column_count] = {
    "name", "ra", "decl", "z_now", "now", "enters", "leaves", "time_left", "culmination", "culmination_z",
    "dark_minutes", "moon_away", "moon_lit", "airmass", "least_airmass", "least_airmass_at", "parallactic",
    "fastest_azimuth"};
const QString hidden_columns_key = QStringLiteral("tonight/hidden_columns");
// The columns there were when the choice was saved: a column added since
// takes its default.
const QString known_columns_key = QStringLiteral("tonight/known_columns");
// Used when the settings hold no list of known columns: those before the air mass then count as
// known, and those from it on take their defaults.
const int columns_before_known_were_kept = ZOR_tonight_model::airmass_column;
// Less needed at a glance: the table fits a 1366-pixel screen without them.
// The alt-azimuth figures too: with any of them the names get too little
// room in Russian.
const QStringList hidden_by_default = {QStringLiteral("ra"),          QStringLiteral("decl"),
                                       QStringLiteral("culmination_z"), QStringLiteral("moon_lit"),
                                       QStringLiteral("airmass"),       QStringLiteral("least_airmass"),
                                       QStringLiteral("least_airmass_at"), QStringLiteral("parallactic"),
                                       QStringLiteral("fastest_azimuth")};

// The user's choices of how windows show things, apart from the settings
// file an administrator or the user edits by hand.
QSettings view_settings()
{
    // QSettings cannot be copied, yet it can be returned like this, since in C++17 the temporary
    // is the caller's object itself. A named local variable here would not compile.
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                         + QStringLiteral("/views.ini"),
                     QSettings::IniFormat);
}

// The state in colour as well as in words: by day green, orange and grey,
// under night vision three reds that still tell apart. A target about to
// leave the zone has the whole row in the status fields' warning look.
class Row_delegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the window's flag, not a copy, so a switch of night vision needs no
    // more than a repaint. The flag must live as long as the delegate paints.
    Row_delegate(QObject *parent, const bool &night) : QStyledItemDelegate(parent), night(night) {}

protected:
    // Changes the prepared option alone and leaves the painting to the style. The base class goes
    // first, because it fills in the font and the palette that are altered afterwards.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The warning comes before the colours of the state and returns, so that they cannot paint
        // over it in the state's own column. The highlighted text is set too, so that a selected
        // row keeps the warning's text colour.
        if (index.data(ZOR_tonight_model::leaving_soon_role).toBool()) {
            const ZOR_warning_colours warning = warning_colours(night);
            option->backgroundBrush = warning.background;
            option->palette.setColor(QPalette::Text, warning.text);
            option->palette.setColor(QPalette::HighlightedText, warning.text);
            option->font.setBold(true);
            return;
        }
        const QVariant state = index.data(ZOR_tonight_model::state_role);
        // The other columns, and a row that has no state, keep the table's ordinary look.
        if (index.column() != ZOR_tonight_model::state_column || !state.isValid())
            return;
        QColor text;
        switch (ZOR_tonight_state(state.toInt())) {
        case ZOR_tonight_state::in_zone:
            text = night ? QColor(255, 60, 40) : QColor(0, 110, 0);
            option->font.setBold(true);
            break;
        case ZOR_tonight_state::blind_spot:
            text = night ? QColor(190, 40, 30) : QColor(200, 90, 0);
            break;
        // The remaining states, in which the target cannot be observed, share the faintest colour.
        default:
            text = night ? QColor(110, 22, 18) : QColor(120, 120, 120);
            break;
        }
        // A selected row keeps the highlight's own text colour, which reads on it.
        option->palette.setColor(QPalette::Text, text);
    }

private:
    const bool &night;
};

} // namespace

// The list, its widget and the telescope's clock belong to others and must outlive this window;
// the model and the computation are its children. Nothing is computed here, as the first showEvent
// does that.
ZOR_tonight::ZOR_tonight(QWidget *parent, const ZOR_target_list *targets, ZOR_list *list,
                         const ZOR_telescope_clock *telescope_clock)
    : QWidget(parent), ui(new Ui::ZOR_tonight), targets(targets), list(list),
      telescope_clock(telescope_clock), model(new ZOR_tonight_model(this)),
      computation(new ZOR_tonight_computation(this))
{
    ui->setupUi(this);
    // Setting a model gives the table a new selection model, so this has to come before the
    // connection to currentRowChanged further down.
    ui->tonight_table->setModel(model);
    ui->tonight_table->setItemDelegate(new Row_delegate(this, night_vision));
    QHeaderView *header = ui->tonight_table->horizontalHeader();
    // The signal for a changed sort order is not connected yet, so sorted_by_column does not hear
    // of this. The button for the same order is therefore switched off by hand below.
    header->setSortIndicator(ZOR_tonight_model::now_and_next, Qt::AscendingOrder);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->tonight_table->verticalHeader()->hide();
    // One line of text each: more rows at a glance.
    ui->tonight_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->tonight_table->verticalHeader()->setDefaultSectionSize(ui->tonight_table->fontMetrics().height() + 8);
    ui->computing_bar->hide();
    ui->now_and_next_btn->setEnabled(false);
    restore_hidden_columns();
    set_column_widths();

    connect(targets, &ZOR_target_list::rows_inserted, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::rows_removed, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::reset, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::selection_changed, this, &ZOR_tonight::follow_selection);
    connect(computation, &ZOR_tonight_computation::span_ready, model, &ZOR_tonight_model::set_span);
    // A new present time can change the order of the rows, so the selected target is looked up and
    // shown again.
    connect(model, &ZOR_tonight_model::now_set, this, &ZOR_tonight::follow_selection);
    connect(computation, &ZOR_tonight_computation::courses_ready, this, &ZOR_tonight::courses_arrived);
    connect(computation, &ZOR_tonight_computation::finished, this, &ZOR_tonight::computation_finished);
    connect(ui->dark_only_box, &QCheckBox::toggled, model, &ZOR_tonight_model::set_dark_only);
    connect(ui->search_edit, &QLineEdit::textChanged, model, &ZOR_tonight_model::set_search);
    connect(ui->save_csv_btn, &QPushButton::clicked, this, &ZOR_tonight::ask_csv_path);
    connect(ui->now_and_next_btn, &QPushButton::clicked, this, &ZOR_tonight::order_now_and_next);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ZOR_tonight::sorted_by_column);
    connect(header, &QHeaderView::customContextMenuRequested, this, &ZOR_tonight::show_header_menu);
    connect(&csv_writing, &QFutureWatcher<QString>::finished, this, &ZOR_tonight::csv_written);
    connect(ui->tonight_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ZOR_tonight::row_chosen);
    connect(ui->tonight_table, &QTableView::doubleClicked, this, &ZOR_tonight::row_double_clicked);

    minute_timer.setInterval(durations().plan_tick_ms);
    connect(&minute_timer, &QTimer::timeout, this, &ZOR_tonight::minute_tick);
    // A single shot: refresh_soon starts it when courses arrive, and with no courses it rests.
    refresh_timer.setSingleShot(true);
    refresh_timer.setInterval(refresh_interval_ms);
    connect(&refresh_timer, &QTimer::timeout, model, &ZOR_tonight_model::refresh);
}

ZOR_tonight::~ZOR_tonight()
{
    // A CSV file half written is left for the writer to finish.
    csv_writing.waitForFinished();
    delete ui;
}

// From the headers and typical texts, not from the rows: measuring the
// rows would hold up the window with a long list. A title has room for the
// sort arrow and the style's margins; a cell for its text in bold. The name
// takes what the others leave.
void ZOR_tonight::set_column_widths()
{
    // The delegate sets targets in the zone and rows about to leave it in bold, so the widths are
    // measured in bold as well.
    QFont bold = ui->tonight_table->font();
    bold.setBold(true);
    const QFontMetrics cells(bold);
    const auto widest = [&cells](const QStringList &texts) {
        int width = 0;
        for (const QString &text : texts)
            width = std::max(width, cells.horizontalAdvance(text));
        return width;
    };
    // An arbitrary day, at 12:00 UTC. Thirteen hours later is 01:00 of the next day and eleven
    // hours earlier 01:00 of the same day, which gives a sample of a time to come on another date
    // and of one gone by.
    const double noon = 12 * 3600;
    const QString far = when_text(noon, noon + 13 * 3600);
    const QString past = when_text(noon, noon - 11 * 3600);
    QStringList states;
    for (ZOR_tonight_state state : {ZOR_tonight_state::in_zone, ZOR_tonight_state::blind_spot,
                                    ZOR_tonight_state::too_low, ZOR_tonight_state::not_available})
        states << ZOR_tonight_model::state_text(state);
    // Indexed by column, so the entries must stand in the order of the model's columns, one for
    // each. The first is empty because the name's width is not measured. A new column needs an
    // entry here, or at() below runs past the end.
    const QVector<QStringList> typical = {
        {}, {QStringLiteral("00:08:23.260")}, {QStringLiteral("+29:05:25.60")}, {QStringLiteral("179.9°")}, states,
        {far}, {far}, {ZOR_tonight_model::tr("24 h or more"), ZOR_tonight_model::tr("%1 h %2 min").arg(23).arg(59)},
        {far, past}, {QStringLiteral("179.9°")}, {QStringLiteral("1440")}, {QStringLiteral("180°")},
        {QStringLiteral("100 %")}, {QStringLiteral("38.09"), QStringLiteral("—")}, {QStringLiteral("38.09")},
        {far, past}, {QStringLiteral("-179.9°")}, {ZOR_tonight_model::tr("%1°/s").arg(0.048, 0, 'f', 3)}};
    QHeaderView *header = ui->tonight_table->horizontalHeader();
    const QFontMetrics titles(header->font());
    const QStyle *style = header->style();
    const int title_room = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header)
                           + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    const int cell_room = 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ui->tonight_table) + 10;
    // Starts after the name, which is stretched instead. The wider of the title and the widest
    // typical text decides.
    for (int column = ZOR_tonight_model::name_column + 1; column < ZOR_tonight_model::column_count; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        header->resizeSection(column, std::max(titles.horizontalAdvance(title) + title_room,
                                               widest(typical.at(column)) + cell_room));
    }
    // The least width holds for the whole header. It matters for the name, which gets what is left
    // over and could otherwise shrink to nothing in a narrow window.
    header->setMinimumSectionSize(cells.horizontalAdvance(QStringLiteral("M 31")) + cell_room);
    header->setSectionResizeMode(ZOR_tonight_model::name_column, QHeaderView::Stretch);
}

// The saved choice decides for the columns that were known when it was made, the defaults for the
// others. With a saved hidden list of "ra" alone and no known list, "decl" shows, because it is
// known and not in the list, while "airmass" stays hidden, because it is not known and is hidden
// by default.
void ZOR_tonight::restore_hidden_columns()
{
    QSettings settings = view_settings();
    const QStringList hidden = settings.value(hidden_columns_key, hidden_by_default).toStringList();
    QStringList known;
    for (int column = 0; column < columns_before_known_were_kept; ++column)
        known << QLatin1String(column_keys[column]);
    known = settings.value(known_columns_key, known).toStringList();
    for (int column = 0; column < ZOR_tonight_model::column_count; ++column) {
        const QString key = QLatin1String(column_keys[column]);
        ui->tonight_table->setColumnHidden(column, (known.contains(key) ? hidden : hidden_by_default).contains(key));
    }
}

QVector<int> ZOR_tonight::hidden_columns() const
{
    QVector<int> hidden;
    for (int column = 0; column < ZOR_tonight_model::column_count; ++column)
        if (ui->tonight_table->isColumnHidden(column))
            hidden << column;
    return hidden;
}

// Changes the table first and then saves the state of all columns, read back from the table, so
// the file always matches the screen.
void ZOR_tonight::set_column_shown(int column, bool shown)
{
    // The name always shows: without it no row says what it is.
    if (column <= ZOR_tonight_model::name_column || column >= ZOR_tonight_model::column_count)
        return;
    ui->tonight_table->setColumnHidden(column, !shown);
    QStringList hidden;
    for (int each : hidden_columns())
        hidden << QLatin1String(column_keys[each]);
    QStringList known;
    // All present columns are saved as known, so at the next start the choice just made, and no
    // default, decides for them.
    for (const char *key : column_keys)
        known << QLatin1String(key);
    QSettings settings = view_settings();
    settings.setValue(hidden_columns_key, hidden);
    settings.setValue(known_columns_key, known);
}

// Built anew at each call, so its titles are in the current language and its marks match the
// table. The first entry repeats the button, with the button's text and state.
void ZOR_tonight::show_header_menu(const QPoint &at)
{
    QMenu menu(this);
    QAction *now_and_next = menu.addAction(ui->now_and_next_btn->text());
    now_and_next->setEnabled(ui->now_and_next_btn->isEnabled());
    connect(now_and_next, &QAction::triggered, this, &ZOR_tonight::order_now_and_next);
    menu.addSeparator();
    for (int column = ZOR_tonight_model::name_column + 1; column < ZOR_tonight_model::column_count; ++column) {
        QAction *shown = menu.addAction(model->headerData(column, Qt::Horizontal).toString());
        shown->setCheckable(true);
        shown->setChecked(!ui->tonight_table->isColumnHidden(column));
        // Connected after setChecked, so that filling the menu does not count as a choice and
        // write the settings for column after column.
        connect(shown, &QAction::toggled, this, [this, column](bool on) { set_column_shown(column, on); });
    }
    // The position comes in the coordinates of the header's viewport, and the menu needs those of
    // the screen. The call returns when the menu closes, so the menu can live on the stack.
    menu.exec(ui->tonight_table->horizontalHeader()->viewport()->mapToGlobal(at));
}

// Sorts through the header, whose signal then reaches sorted_by_column, and that switches the
// button off.
void ZOR_tonight::order_now_and_next()
{
    ui->tonight_table->sortByColumn(ZOR_tonight_model::now_and_next, Qt::AscendingOrder);
}

// The button is on just when the table is in another order than the one it would give.
void ZOR_tonight::sorted_by_column(int column)
{
    ui->now_and_next_btn->setEnabled(column != ZOR_tonight_model::now_and_next);
}

// The widths are measured from the titles and the state texts, so they are set after both have
// changed language.
void ZOR_tonight::retranslateUi()
{
    ui->retranslateUi(this);
    model->retranslate();
    set_column_widths();
    show_clock_caption();
}

// The times are those of the clock the rows were computed with.
void ZOR_tonight::show_clock_caption()
{
    // Borrows the text from the plan's translations, where the same words caption the time axis,
    // so one translation serves both. computed_offset tells which clock the rows were computed
    // with.
    ui->clock_lab->setText(QCoreApplication::translate("ZOR_plan", "Local time, %1")
                               .arg(planner_clock_text(computed_offset.has_value())));
}

void ZOR_tonight::list_changed()
{
    start_afresh();
}

// Compares with the offset taken at the last recompute, so a clock that stands as it did costs
// nothing, and rows are computed again only when the times would change.
void ZOR_tonight::follow_planner_clock()
{
    if (telescope_clock->moved_since(computed_offset))
        start_afresh();
}

// The running computation is cancelled before the rows change, because its courses are placed by
// row number and would belong to other targets. A hidden window stops there and keeps the flag for
// showEvent, so many changes cost one computation.
void ZOR_tonight::start_afresh()
{
    stale = true;
    computation->cancel();
    if (isVisible())
        recompute();
}

// A window that is not stale still catches up with one tick, as the timer was stopped while it was
// hidden.
void ZOR_tonight::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale)
        recompute();
    else
        minute_tick();
    minute_timer.start();
}

void ZOR_tonight::hideEvent(QHideEvent *event)
{
    minute_timer.stop();
    QWidget::hideEvent(event);
}

void ZOR_tonight::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A repaint is enough, since the delegate reads the flag each time it prepares a cell.
    if (night_vision_toggled(event, this, night_vision))
        ui->tonight_table->viewport()->update();
}

// The offset is taken first, since the caption shows it and later ticks compare with it. The model
// must have its targets before the computation starts: both get the same rows, and the courses
// refer to them by number.
void ZOR_tonight::recompute()
{
    stale = false;
    computed_offset = telescope_clock->offset();
    show_clock_caption();
    const QVector<ZOR_tonight_target> rows = ZOR_tonight_model::targets_of(*targets->records());
    model->set_targets(rows);
    ui->computing_bar->setRange(0, rows.size());
    ui->computing_bar->setValue(0);
    // Without rows the bar's range is 0 to 0, which Qt draws as an endless busy sign, so the bar
    // is hidden.
    ui->computing_bar->setVisible(!rows.isEmpty());
    computation->start(rows, wall_clock_now(), ZOR_planner_clock(telescope_clock));
    // The rows have just been replaced and their selection with them, so the list's selection is
    // put back.
    follow_selection();
}

// first is the row of the first course in the batch. The bar moves at once, while the table waits
// for the timer, so that a stream of small batches does not keep it refreshing.
void ZOR_tonight::courses_arrived(int first, const QVector<ZOR_tonight_course> &courses)
{
    model->set_courses(first, courses);
    ui->computing_bar->setValue(model->computed_rows());
    refresh_soon();
}

void ZOR_tonight::computation_finished()
{
    ui->computing_bar->hide();
    // A refresh still waiting would repeat the one made here, which takes in all that has arrived.
    refresh_timer.stop();
    model->refresh();
    follow_selection();
}

void ZOR_tonight::refresh_soon()
{
    // A timer already running is left alone. With batches at 0, 200 and 400 ms the table refreshes
    // once, at 500 ms; starting it again at each batch would put the refresh off for as long as
    // they kept coming.
    if (!refresh_timer.isActive())
        refresh_timer.start();
}

void ZOR_tonight::minute_tick()
{
    // Courses on their way bring their answers for the span's start.
    if (computation->running())
        return;
    const double now = wall_clock_now();
    // Computes again when the span has grown too old, when the system clock was set back before
    // its start, or when the telescope's clock has moved. Otherwise the courses still hold, and
    // the model is given the new time alone.
    if (now - model->span().from > tonight_renew_after_seconds || now < model->span().from
        || telescope_clock->moved_since(computed_offset)) {
        recompute();
        return;
    }
    // The rows follow once the model has moved on.
    model->set_now(now);
}

// Passes the table's choice on to the list. While follow_selection sets the row itself this does
// nothing; otherwise the list's own selection would be sent back to it.
void ZOR_tonight::row_chosen()
{
    if (following)
        return;
    const int line = model->line_of_row(ui->tonight_table->currentIndex().row());
    if (line >= 0)
        list->select_line(line);
}

// Goes further than a single click: the line is chosen, not just selected, and the signal tells
// the outside that a target was handed over. A row without a list line is ignored.
void ZOR_tonight::row_double_clicked(const QModelIndex &index)
{
    const int line = model->line_of_row(index.row());
    if (line < 0)
        return;
    list->choose_line(line);
    emit target_handed_over();
}

// The list's or the sky's selection, shown in the table too.
void ZOR_tonight::follow_selection()
{
    // If no row of the table stands for the selected line, the index is invalid and the table
    // shows no selection.
    const QModelIndex shown = model->index(model->row_of_line(targets->selected_row()), 0);
    // The selection model reports the change during the call that makes it, so a plain flag around
    // the calls is enough to keep row_chosen quiet.
    following = true;
    if (shown.isValid()) {
        ui->tonight_table->selectionModel()->setCurrentIndex(
            shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ui->tonight_table->scrollTo(shown);
    } else {
        ui->tonight_table->selectionModel()->clearSelection();
    }
    following = false;
}

void ZOR_tonight::ask_csv_path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the table as CSV"),
                                                      folder + QStringLiteral("/tonight.csv"),
                                                      tr("CSV files (*.csv)"));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        save_csv(path);
}

// Writes in a worker thread so that the window stays usable. A second call during a write is
// dropped, which also keeps csv_path true of the file being written.
void ZOR_tonight::save_csv(const QString &path)
{
    if (csv_writing.isRunning())
        return;
    csv_path = path;
    ui->save_csv_btn->setEnabled(false);
    // The lambda gets its own copy of the table, taken here in the window's thread, so the rows
    // may change or be computed again while the file is written.
    const ZOR_tonight_model::Snapshot table = model->snapshot();
    csv_writing.setFuture(QtConcurrent::run([table, path] {
        QString reason;
        // Formats and saves in the worker. An empty string stands for success, and a text is the
        // reason for the failure.
        return save_bytes(path, tonight_csv(table).toUtf8(), &reason) ? QString() : reason;
    }));
}

void ZOR_tonight::csv_written()
{
    // The button comes back before the message, which holds this method up until it is closed.
    ui->save_csv_btn->setEnabled(true);
    const QString reason = csv_writing.result();
    if (!reason.isEmpty())
        QMessageBox::warning(this, windowTitle(), tr("Cannot save the table") + QStringLiteral(" ") + csv_path
                                                      + QStringLiteral(": ") + reason);
    // Sent after any message has been closed, with true when no reason came back.
    emit csv_saved(reason.isEmpty());
}
