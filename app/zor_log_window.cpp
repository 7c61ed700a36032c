/*
 * Shows one night of a log as a table of events over a table of targets, with a line of sums above
 * both, and saves the rows shown as CSV. Choosing a night, showing the window and both timers lead
 * to show_chosen_night, which asks the event model for that night; the model's report_ready signal
 * then makes show_report fill in the sums and the targets. Index 0 of the night box is taken as
 * the night under way, and new events start a reload only while it is chosen. A save works on
 * copies in another thread and ends in csv_written.
 */
#include "app/zor_log_window.h"

#include "app/log_model.h"
#include "app/log_report_model.h"
#include "app/night_log.h"
#include "list/save_place.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// New events of the night shown are taken in at most this often; the
// report of the night under way is renewed this often without them.
const int follow_interval_ms = 1000;
const int report_interval_ms = 60000;

// The time is the computer's local time, because fromMSecsSinceEpoch converts by default: with a
// clock two hours ahead of UTC, 0 gives "02:00".
QString clock_of(qint64 utc_ms)
{
    return QDateTime::fromMSecsSinceEpoch(utc_ms).toString(QStringLiteral("HH:mm"));
}

// Of the window's height, the events' table keeps at least this share.
const double events_share = 0.7;

// Rows of one height: a long night is laid out without measuring it.
void set_up_table(QTableView *view, const QString &name, QAbstractItemModel *model)
{
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

// The two tables are made without a parent; the splitter takes ownership of them when they are
// added to it below.
ZOR_log_window::ZOR_log_window(QWidget *parent, ZOR_night_log *log)
    : QWidget(parent), night_log(log), table_model(new ZOR_log_model(log->path(), this)),
      targets_model(new ZOR_log_report_model(this)), night_lab(new QLabel(this)), night_box(new QComboBox(this)),
      search_edit(new QLineEdit(this)), csv_btn(new QPushButton(this)), report_lab(new QLabel(this)),
      table(new QTableView), targets_table(new QTableView)
{
    setObjectName(QStringLiteral("ZOR_log_window"));
    night_box->setObjectName(QStringLiteral("log_night_cb"));
    search_edit->setObjectName(QStringLiteral("log_search_edt"));
    csv_btn->setObjectName(QStringLiteral("log_csv_btn"));
    report_lab->setObjectName(QStringLiteral("log_report_lab"));
    report_lab->setWordWrap(true);
    report_lab->setTextFormat(Qt::PlainText);
    report_lab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    set_up_table(table, QStringLiteral("log_table"), table_model);
    set_up_table(targets_table, QStringLiteral("log_report_table"), targets_model);
    targets_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Measured on the first rows only: a night may have thousands of targets.
    targets_table->horizontalHeader()->setResizeContentsPrecision(200);

    auto *top = new QHBoxLayout;
    top->addWidget(night_lab);
    top->addWidget(night_box);
    top->addWidget(search_edit, 1);
    top->addWidget(csv_btn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(report_lab);
    auto *tables = new QSplitter(Qt::Vertical, this);
    tables->setObjectName(QStringLiteral("log_tables"));
    tables->setChildrenCollapsible(false);
    tables->addWidget(table);
    tables->addWidget(targets_table);
    tables->setStretchFactor(0, 7);
    tables->setStretchFactor(1, 3);
    // The splitter shares out its real height in proportion to these sizes, 700 to 300, so their
    // sum need not match the window. The stretch factors 7 and 3 keep the same shares when the
    // window is resized, so change them together with events_share.
    tables->setSizes({int(1000 * events_share), int(1000 * (1 - events_share))});
    layout->addWidget(tables, 1);
    resize(900, 560);

    // The activated signal comes only from the user's choice, so refilling the box in fill_nights
    // does not load a night by itself.
    connect(night_box, QOverload<int>::of(&QComboBox::activated), this, &ZOR_log_window::show_chosen_night);
    // A search changes the rows, never the report.
    connect(search_edit, &QLineEdit::textChanged, table_model, &ZOR_log_model::set_search);
    connect(csv_btn, &QPushButton::clicked, this, &ZOR_log_window::ask_csv_path);
    connect(table_model, &ZOR_log_model::report_ready, this, &ZOR_log_window::show_report);
    connect(&csv_writing, &QFutureWatcher<QString>::finished, this, &ZOR_log_window::csv_written);
    // Being single-shot, the timer gathers a burst: the first event starts it, later ones find it
    // active, and one reload a second later takes them all in.
    follow_timer.setSingleShot(true);
    follow_timer.setInterval(follow_interval_ms);
    connect(&follow_timer, &QTimer::timeout, this, &ZOR_log_window::show_chosen_night);
    connect(log, &ZOR_night_log::events_written, this, &ZOR_log_window::events_written);
    report_timer.setInterval(report_interval_ms);
    connect(&report_timer, &QTimer::timeout, this, [this] {
        if (night_box->currentIndex() == 0)
            show_chosen_night();
    });
    // This comes last because it needs the widgets and both models, and measures the columns with
    // the table's final model.
    retranslateUi();
}

ZOR_log_window::~ZOR_log_window()
{
    // A CSV file half written is left for the writer to finish.
    csv_writing.waitForFinished();
}

// The column widths depend on the translated headers and the report line is built from translated
// pieces, so both are made anew here along with the plain labels.
void ZOR_log_window::retranslateUi()
{
    setWindowTitle(tr("ZOR Night Log"));
    night_lab->setText(tr("Night of"));
    search_edit->setPlaceholderText(tr("Search"));
    csv_btn->setText(tr("Save as CSV"));
    set_column_widths();
    targets_model->retranslate();
    show_report();
}

// The list of nights is read again at each showing, since events_written ignores what arrives
// while the window is hidden. It must be filled before show_chosen_night, which takes the night
// from the box.
void ZOR_log_window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fill_nights();
    show_chosen_night();
    report_timer.start();
}

void ZOR_log_window::hideEvent(QHideEvent *event)
{
    report_timer.stop();
    QWidget::hideEvent(event);
}

// From typical texts, not from the rows: a night may have a hundred
// thousand. The details take what the others leave.
void ZOR_log_window::set_column_widths()
{
    const QFontMetrics metrics(table->font());
    const int room = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 12;
    const auto widest = [&](const QStringList &texts) {
        int width = 0;
        for (const QString &text : texts)
            width = std::max(width, metrics.horizontalAdvance(text) + room);
        return width;
    };
    ZOR_log_event command;
    command.kind = ZOR_log_kind::send_and_point;
    command.outcome = ZOR_log_outcome::accepted;
    const QString time = QStringLiteral("00:00:00");
    // The entries follow the model's column order up to the details column. A column added there
    // without an entry here would get width 0, because C++ fills the rest of the array with zeros.
    const int widths[ZOR_log_model::details_column] = {
        widest({time, table_model->headerData(ZOR_log_model::local_time_column, Qt::Horizontal).toString()}),
        widest({time, table_model->headerData(ZOR_log_model::utc_column, Qt::Horizontal).toString()}),
        widest({time, table_model->headerData(ZOR_log_model::lst_column, Qt::Horizontal).toString()}),
        widest({ZOR_log_model::event_text(command)}),
        widest({QStringLiteral("Andromeda Galaxy")}),
        widest({QStringLiteral("-179.99"), table_model->headerData(ZOR_log_model::a_column, Qt::Horizontal).toString()}),
        widest({QStringLiteral("179.99"), table_model->headerData(ZOR_log_model::z_column, Qt::Horizontal).toString()})};
    for (int column = 0; column < ZOR_log_model::details_column; ++column)
        table->horizontalHeader()->resizeSection(column, widths[column]);
    table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
}

// The chosen text is read before the box is cleared, or it would be lost. A night no longer listed
// gives index -1, which becomes 0; with no nights at all the box stays empty and show_chosen_night
// does nothing.
void ZOR_log_window::fill_nights()
{
    const QString chosen = night_box->currentText();
    const QStringList nights = table_model->nights();
    night_box->clear();
    night_box->addItems(nights);
    // The night chosen stays; at first the current night, the latest.
    night_box->setCurrentIndex(std::max(0, nights.indexOf(chosen)));
}

// The search text goes along with the night, so a reload by a timer keeps the rows filtered as the
// user left them.
void ZOR_log_window::show_chosen_night()
{
    if (night_box->currentText().isEmpty())
        return;
    table_model->show_night(night_box->currentText(), search_edit->text());
}

void ZOR_log_window::events_written()
{
    if (isVisible() && night_box->currentIndex() == 0 && !follow_timer.isActive())
        follow_timer.start();
}

// Runs on report_ready and after a change of language. The last_ms value is read on the strength
// of first_ms alone, so a report must set both or neither.
void ZOR_log_window::show_report()
{
    const ZOR_night_report &report = table_model->report();
    targets_model->set_targets(report.targets);
    if (!report.first_ms) {
        report_lab->setText(tr("No events this night."));
        return;
    }
    report_lab->setText(tr("From %1 to %2; commands refused: %3; link down for %4 in all.")
                            .arg(clock_of(*report.first_ms), clock_of(*report.last_ms))
                            .arg(report.commands_refused)
                            .arg(ZOR_log_report_model::duration_text(report.link_down_seconds)));
}

void ZOR_log_window::ask_csv_path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save the night log as CSV"),
        folder + QStringLiteral("/night_%1.csv").arg(table_model->night()), tr("CSV files (*.csv)"));
    if (!path.isEmpty())
        save_csv(path);
}

// One save runs at a time: a call during another save is dropped and brings no csv_saved of its
// own. The path is kept in csv_path for the message that csv_written may show.
void ZOR_log_window::save_csv(const QString &path)
{
    if (csv_writing.isRunning())
        return;
    csv_path = path;
    csv_btn->setEnabled(false);
    // The file name and row ids are taken here, in the window's thread, so the worker never
    // touches the model and a night chosen meanwhile does not change what is saved.
    const QString file = table_model->file();
    const QVector<qint64> ids = table_model->row_ids();
    // The result is the reason of failure, and an empty string stands for success.
    csv_writing.setFuture(QtConcurrent::run([file, ids, path] {
        QString reason;
        return save_bytes(path, ZOR_log_model::csv(file, ids).toUtf8(), &reason) ? QString() : reason;
    }));
}

// The watcher calls this in the window's thread, so widgets may be used. After a failure csv_saved
// is emitted only once the user has closed the message box, which blocks until then.
void ZOR_log_window::csv_written()
{
    csv_btn->setEnabled(true);
    const QString reason = csv_writing.result();
    if (!reason.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             tr("Cannot save the night log") + QStringLiteral(" ") + csv_path + QStringLiteral(": ") + reason);
    emit csv_saved(reason.isEmpty());
}
