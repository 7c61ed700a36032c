#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <optional>

class ZOR_list;
class ZOR_object;
class ZOR_target_list;
class ZOR_telescope_clock;
class ZOR_tonight_computation;
class ZOR_tonight_model;
struct ZOR_tonight_course;

namespace Ui { class ZOR_tonight; }

// The whole list at a glance: one row per object line, what each target
// does now and in the next hours. A view of the tonight model; the courses
// are computed away from the window's thread while it is shown, again when
// the list changes or the computed span runs short; the minute tick only
// moves the answers on.
class ZOR_tonight : public QWidget
{
    Q_OBJECT

public:
    // telescope_clock: what the link reported of the telescope's sidereal clock.
    // Lines are chosen through the list window, as its own clicks choose them.
    ZOR_tonight(QWidget *parent, const ZOR_target_list *targets, ZOR_list *list,
                const ZOR_telescope_clock *telescope_clock);
    ~ZOR_tonight() override;

    void retranslateUi();
    // Computed anew when the planner's clock is no longer the one the rows
    // were computed with (the telescope's clock came, moved or lapsed).
    void follow_planner_clock();
    // Writes the table as shown away from the window's thread; csv_saved
    // tells the end, after a message box on failure. One save at a time.
    void save_csv(const QString &path);
    // Rows in the order now and next, again after sorting by a column.
    void order_now_and_next();
    // The columns shown, by the model's column numbers.
    QVector<int> hidden_columns() const;
    void set_column_shown(int column, bool shown);

signals:
    void csv_saved(bool ok);
    // A double-click handed a target to the main window's form.
    void target_handed_over();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The list's lines changed: the rows follow.
    void list_changed();
    void start_afresh();
    void recompute();
    void courses_arrived(int first, const QVector<ZOR_tonight_course> &courses);
    void computation_finished();
    void minute_tick();
    void row_chosen();
    void row_double_clicked(const QModelIndex &index);
    void follow_selection();
    void ask_csv_path();
    void csv_written();
    void show_header_menu(const QPoint &at);
    void sorted_by_column(int column);
    void restore_hidden_columns();
    void refresh_soon();
    void set_column_widths();
    void show_clock_caption();

    Ui::ZOR_tonight *ui;
    const ZOR_target_list *targets;
    ZOR_list *list;
    const ZOR_telescope_clock *telescope_clock;
    ZOR_tonight_model *model;
    ZOR_tonight_computation *computation;
    QTimer minute_timer;
    // Sorting and filtering again at most this often while rows arrive.
    QTimer refresh_timer;
    bool stale = true;
    // The planner's clock the rows were computed with.
    std::optional<double> computed_offset;
    QFutureWatcher<QString> csv_writing;   // the failure's reason, empty when saved
    QString csv_path;
    bool following = false;
    bool night_vision = false;
};
