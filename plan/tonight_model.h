#pragma once

#include "plan/tonight.h"
#include "plan/tonight_table.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class ZOR_object;

// One row per object line of the list that passes the filters: the targets
// as soon as they are set, their courses as they arrive, the answers at the
// model's now. The model sorts and filters itself: with keys taken once, a
// long list sorts many times faster than by comparing its cells, and a new
// filter is one layout change instead of a removal for every gap. Moving on
// to another instant (the minute tick) and sorting again run on a worker.
class ZOR_tonight_model : public QAbstractTableModel, public ZOR_tonight_columns
{
    Q_OBJECT

public:
    // A number that sorts the column (times as instants); none while unknown.
    static constexpr int sort_role = Qt::UserRole + 1;
    // The row's ZOR_tonight_state, as an int.
    static constexpr int state_role = Qt::UserRole + 2;
    // The text a table export writes: times in ISO 8601 with the UTC offset,
    // numbers without units.
    static constexpr int export_role = Qt::UserRole + 3;
    // True for a target in the zone that leaves it within ten minutes.
    static constexpr int leaving_soon_role = Qt::UserRole + 4;

    explicit ZOR_tonight_model(QObject *parent = nullptr);
    ~ZOR_tonight_model() override;

    // A new list: every row again, no span or course known yet.
    void set_targets(const QVector<ZOR_tonight_target> &targets);
    // The span the courses are computed for; before any of them.
    void set_span(const ZOR_tonight_span &span);
    // Courses of targets first, first + 1, ... (first a multiple of
    // tonight_batch_rows); the order follows at the next refresh().
    void set_courses(int first, const QVector<ZOR_tonight_course> &courses);
    // Answers at another instant of the span, from the courses already known,
    // and the rows in their order again: worked out away from the window's
    // thread, then taken at once; now_set() tells it. A change of the rows
    // meanwhile drops the work.
    void set_now(double now);
    // Headers and words again, in the language now installed.
    void retranslate();

    // Only targets observable in darkness within the next 12 h.
    void set_dark_only(bool on);
    // Only targets whose name holds this text, in any case.
    void set_search(const QString &text);

    double now() const { return current; }
    const ZOR_tonight_span &span() const { return shared; }
    int computed_rows() const { return computed; }
    int sorted_by() const { return sort_column; }
    int line_of_row(int row) const;
    // -1 when the line is no target or is filtered out.
    int row_of_line(int line) const;

    // Rows in the order of a column's numbers (the name's text for names),
    // unknown last either way; now_and_next: that order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts and filters again after the rows changed.
    void refresh();
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows as shown, for writing away from the window's thread: the
    // snapshot shares the model's data until the model changes.
    struct Snapshot
    {
        QStringList headers;
        ZOR_tonight_table table;
        QVector<int> rows;   // row to target
    };
    Snapshot snapshot() const;

    // The targets of a list's object lines, on the window's thread.
    static QVector<ZOR_tonight_target> targets_of(const QList<ZOR_object *> &objects);
    static QString state_text(ZOR_tonight_state state);

signals:
    void now_set();

private:
    // What a worker hands back after moving on.
    struct Moved
    {
        int generation = 0;
        double now = 0;
        QVector<QVector<ZOR_tonight_answer>> answers;
        int sort_column = now_and_next;
        bool descending = false;
        QVector<int> order;
    };
    int target_of(int row) const { return rows.at(row); }
    // The rows again: those of the candidates (in order) that pass the
    // filter, as one layout change.
    void show_rows(QVector<int> candidates);
    void take_moved();
    QString display_text(int target, int column) const;

    ZOR_tonight_table table;
    // Targets sorted, then row to target (filtered) and back (-1: filtered out).
    QVector<int> order;
    QVector<int> rows;
    QVector<int> row_of_target;
    int sort_column = now_and_next;
    Qt::SortOrder sort_order = Qt::AscendingOrder;
    ZOR_tonight_filter filter;
    ZOR_tonight_span shared;
    double current = 0;
    int computed = 0;
    // Counts changes of the rows' data: a worker's result of an older one is dropped.
    int generation = 0;
    QFutureWatcher<Moved> moving;
    // Set when the rows change under a move: its worker stops early and lets
    // go of its copy of the old rows.
    std::shared_ptr<std::atomic<bool>> moving_stale;
    std::optional<double> wanted_now;   // asked for while a move was under way
};
