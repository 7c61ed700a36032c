#include "plan/zor_tonight.h"
#include "ui_zor_tonight.h"

#include "base/durations.h"
#include "base/wall_clock.h"
#include "gui/night_vision.h"
#include "list/save_place.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "plan/sky_clock.h"
#include "plan/tonight_computation.h"
#include "plan/tonight_csv.h"
#include "plan/tonight_model.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStyledItemDelegate>

namespace {

const int refresh_interval_ms = 500;

// The state column in colour as well as in words: by day green, orange and
// grey, under night vision three reds that still tell apart.
class State_delegate : public QStyledItemDelegate
{
public:
    State_delegate(QObject *parent, const bool &night) : QStyledItemDelegate(parent), night(night) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant state = index.data(ZOR_tonight_model::state_role);
        if (!state.isValid())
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

ZOR_tonight::ZOR_tonight(QWidget *parent, const ZOR_target_list *targets, ZOR_list *list,
                         const ZOR_telescope_clock *telescope_clock)
    : QWidget(parent), ui(new Ui::ZOR_tonight), targets(targets), list(list),
      telescope_clock(telescope_clock), model(new ZOR_tonight_model(this)), proxy(new ZOR_tonight_proxy(model, this)),
      computation(new ZOR_tonight_computation(this))
{
    ui->setupUi(this);
    ui->tonight_table->setModel(proxy);
    ui->tonight_table->setItemDelegateForColumn(ZOR_tonight_model::state_column, new State_delegate(this, night_vision));
    ui->tonight_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui->tonight_table->verticalHeader()->hide();
    // One line of text each: more rows at a glance.
    ui->tonight_table->verticalHeader()->setDefaultSectionSize(ui->tonight_table->fontMetrics().height() + 8);
    ui->computing_bar->hide();
    set_column_widths();

    connect(targets, &ZOR_target_list::rows_inserted, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::rows_removed, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::reset, this, &ZOR_tonight::list_changed);
    connect(targets, &ZOR_target_list::selection_changed, this, &ZOR_tonight::follow_selection);
    connect(computation, &ZOR_tonight_computation::span_ready, model, &ZOR_tonight_model::set_span);
    connect(computation, &ZOR_tonight_computation::courses_ready, this, &ZOR_tonight::courses_arrived);
    connect(computation, &ZOR_tonight_computation::finished, this, &ZOR_tonight::computation_finished);
    connect(ui->dark_only_box, &QCheckBox::toggled, proxy, &ZOR_tonight_proxy::set_dark_only);
    connect(ui->search_edit, &QLineEdit::textChanged, proxy, &ZOR_tonight_proxy::set_search);
    connect(ui->save_csv_btn, &QPushButton::clicked, this, &ZOR_tonight::ask_csv_path);
    connect(ui->tonight_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ZOR_tonight::row_chosen);
    connect(ui->tonight_table, &QTableView::doubleClicked, this, &ZOR_tonight::row_double_clicked);

    minute_timer.setInterval(durations().plan_tick_ms);
    connect(&minute_timer, &QTimer::timeout, this, &ZOR_tonight::minute_tick);
    refresh_timer.setSingleShot(true);
    refresh_timer.setInterval(refresh_interval_ms);
    connect(&refresh_timer, &QTimer::timeout, proxy, &ZOR_tonight_proxy::refresh);
}

ZOR_tonight::~ZOR_tonight()
{
    delete ui;
}

// From the headers and typical texts, not from the rows: measuring the
// rows would hold up the window with a long list.
void ZOR_tonight::set_column_widths()
{
    const QFontMetrics metrics(ui->tonight_table->font());
    const QStringList typical = {
        QStringLiteral("Alpheratz (alf And)"), QStringLiteral("00:08:23.260"), QStringLiteral("+29:05:25.60"),
        QStringLiteral("179.9°"), ZOR_tonight_model::state_text(ZOR_tonight_state::not_available),
        QStringLiteral("00:00"), QStringLiteral("00:00"), ZOR_tonight_model::tr("24 h or more"), QStringLiteral("00:00"),
        QStringLiteral("179.9°"), QStringLiteral("1440"), QStringLiteral("180°"), QStringLiteral("100 %")};
    QHeaderView *header = ui->tonight_table->horizontalHeader();
    const QFontMetrics header_metrics(header->font());
    for (int column = 0; column < ZOR_tonight_model::column_count; ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // Room for the sort arrow beside the title, and for bold state words.
        const int width = std::max(header_metrics.horizontalAdvance(title) + 22,
                                   metrics.horizontalAdvance(typical.at(column)) * 11 / 10 + 12);
        header->resizeSection(column, width);
    }
}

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
    ui->clock_lab->setText(QCoreApplication::translate("ZOR_plan", "Local time, %1")
                               .arg(planner_clock_text(computed_offset.has_value())));
}

void ZOR_tonight::list_changed()
{
    start_afresh();
}

void ZOR_tonight::follow_planner_clock()
{
    if (telescope_clock->moved_since(computed_offset))
        start_afresh();
}

void ZOR_tonight::start_afresh()
{
    stale = true;
    computation->cancel();
    if (isVisible())
        recompute();
}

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
    if (night_vision_toggled(event, this, night_vision))
        ui->tonight_table->viewport()->update();
}

void ZOR_tonight::recompute()
{
    stale = false;
    computed_offset = telescope_clock->offset();
    show_clock_caption();
    const QVector<ZOR_tonight_target> rows = ZOR_tonight_model::targets_of(*targets->records());
    model->set_targets(rows);
    ui->computing_bar->setRange(0, rows.size());
    ui->computing_bar->setValue(0);
    ui->computing_bar->setVisible(!rows.isEmpty());
    computation->start(rows, wall_clock_now(), ZOR_planner_clock(telescope_clock));
    follow_selection();
}

void ZOR_tonight::courses_arrived(int first, const QVector<ZOR_tonight_course> &courses)
{
    model->set_courses(first, courses);
    ui->computing_bar->setValue(model->computed_rows());
    refresh_soon();
}

void ZOR_tonight::computation_finished()
{
    ui->computing_bar->hide();
    refresh_timer.stop();
    proxy->refresh();
    follow_selection();
}

void ZOR_tonight::refresh_soon()
{
    if (!refresh_timer.isActive())
        refresh_timer.start();
}

void ZOR_tonight::minute_tick()
{
    // Courses on their way bring their answers for the span's start.
    if (computation->running())
        return;
    const double now = wall_clock_now();
    if (now - model->span().from > tonight_renew_after_seconds || now < model->span().from
        || telescope_clock->moved_since(computed_offset)) {
        recompute();
        return;
    }
    model->set_now(now);
    proxy->refresh();
    follow_selection();
}

void ZOR_tonight::row_chosen()
{
    if (following)
        return;
    const int line = model->line_of_row(proxy->mapToSource(ui->tonight_table->currentIndex()).row());
    if (line >= 0)
        list->select_line(line);
}

void ZOR_tonight::row_double_clicked(const QModelIndex &index)
{
    const int line = model->line_of_row(proxy->mapToSource(index).row());
    if (line >= 0)
        list->choose_line(line);
}

// The list's or the sky's selection, shown in the table too.
void ZOR_tonight::follow_selection()
{
    const QModelIndex shown = proxy->mapFromSource(model->index(model->row_of_line(targets->selected_row()), 0));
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
    if (!path.isEmpty())
        save_csv(path);
}

bool ZOR_tonight::save_csv(const QString &path)
{
    QString reason;
    if (save_bytes(path, tonight_csv(*proxy).toUtf8(), &reason))
        return true;
    QMessageBox::warning(this, windowTitle(), tr("Cannot save the table") + QStringLiteral(" ") + path
                                                  + QStringLiteral(": ") + reason);
    return false;
}
