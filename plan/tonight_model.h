#pragma once

#include "plan/tonight.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QVector>

#include <optional>

class ZOR_object;

// One row per object line of the list: the targets as soon as they are set,
// their courses as they arrive, the answers at the model's now.
class ZOR_tonight_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        name_column,
        ra_column,
        decl_column,
        z_now_column,
        state_column,
        enters_column,
        leaves_column,
        time_left_column,
        culmination_column,
        culmination_z_column,
        dark_minutes_column,
        moon_distance_column,
        moon_lit_column,
        column_count
    };
    // A number that sorts the column (times as instants); none while unknown.
    static constexpr int sort_role = Qt::UserRole + 1;
    // The row's ZOR_tonight_state, as an int.
    static constexpr int state_role = Qt::UserRole + 2;
    // The text a table export writes: times in ISO 8601 with the UTC offset,
    // numbers without units.
    static constexpr int export_role = Qt::UserRole + 3;

    explicit ZOR_tonight_model(QObject *parent = nullptr);

    // A new list: every row again, no span or course known yet.
    void set_targets(const QVector<ZOR_tonight_target> &targets);
    // The span the courses are computed for; before any of them.
    void set_span(const ZOR_tonight_span &span);
    // Courses of rows first, first + 1, ... (first a multiple of tonight_batch_rows).
    void set_courses(int first, const QVector<ZOR_tonight_course> &courses);
    // Answers at another instant of the span, from the courses already known.
    void set_now(double now);
    // Headers and words again, in the language now installed.
    void retranslate();

    double now() const { return current; }
    const ZOR_tonight_span &span() const { return shared; }
    int computed_rows() const { return computed; }
    int line_of_row(int row) const;
    int row_of_line(int line) const;
    bool observable_in_dark(int row) const;

    // Rows in the order of a column's numbers (the name's text for names),
    // unknown last; column -1: the list's order. The model sorts itself:
    // with keys taken once, a long list sorts many times faster than by
    // comparing its cells.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts again by the same column after the rows changed.
    void resort();
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The targets of a list's object lines, on the window's thread.
    static QVector<ZOR_tonight_target> targets_of(const QList<ZOR_object *> &objects);
    static QString state_text(ZOR_tonight_state state);

private:
    // By target: the index in targets, which keeps the list's order.
    int target_of(int row) const { return order.isEmpty() ? row : order.at(row); }
    std::optional<double> sort_key(int target, int column) const;
    QString display_text(int target, int column) const;
    QString export_text(int target, int column) const;
    // A target's course and answer, none until the course arrives.
    const ZOR_tonight_course *course(int target) const;
    const ZOR_tonight_answer &answer(int target) const;

    QVector<ZOR_tonight_target> targets;
    // In batches of tonight_batch_rows rows, each empty until it arrives: a
    // long list costs nothing before its courses come.
    struct Batch
    {
        QVector<ZOR_tonight_course> courses;
        QVector<ZOR_tonight_answer> answers;
    };
    QVector<Batch> batches;
    // Row to target while sorted (empty: the list's order), and back.
    QVector<int> order;
    QVector<int> row_of_target;
    int sort_column = -1;
    Qt::SortOrder sort_order = Qt::AscendingOrder;
    ZOR_tonight_span shared;
    double current = 0;
    int computed = 0;
};

// The table as shown: the model's rows in the model's order, filtered by a
// name search and, on request, by darkness in the next 12 h. Sorting is the
// model's; filtering is done again when asked (refresh()), not on every
// change of the rows: a large list keeps changing while it is computed.
class ZOR_tonight_proxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZOR_tonight_proxy(ZOR_tonight_model *model, QObject *parent = nullptr);

    void set_dark_only(bool on);
    void set_search(const QString &text);
    // Sorts and filters again after the rows changed.
    void refresh();
    // The view's sorting goes to the model.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;

private:
    ZOR_tonight_model *model;
    bool dark_only = false;
    QString search;
};
