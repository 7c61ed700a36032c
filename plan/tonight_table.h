#pragma once

#include "plan/tonight.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <optional>

// The Tonight table's columns.
struct ZOR_tonight_columns
{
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
        airmass_column,
        least_airmass_column,
        least_airmass_at_column,
        parallactic_column,
        fastest_azimuth_column,
        column_count
    };
    // The order that is no column's: targets in the zone by least time left,
    // then those entering it by entry time, then the rest in the list's order.
    static constexpr int now_and_next = -1;
};

// Which rows show: those observable in darkness within the next 12 h (when
// asked), whose name holds the search text in any case.
struct ZOR_tonight_filter
{
    bool dark_only = false;
    QString search;
};

// The table's data, by target in the list's order: plain values whose
// vectors a copy shares until one of them changes, so that a worker may
// take a copy and work on it while the window's thread goes on. Each batch
// of tonight_batch_rows targets has its courses and answers once they
// arrived, none before.
struct ZOR_tonight_table
{
    QVector<ZOR_tonight_target> targets;
    QVector<QVector<ZOR_tonight_course>> courses;
    QVector<QVector<ZOR_tonight_answer>> answers;

    // Room for the targets' batches, none of them computed.
    explicit ZOR_tonight_table(const QVector<ZOR_tonight_target> &targets = {});
    // None until the target's course arrives.
    const ZOR_tonight_course *course(int target) const;
    const ZOR_tonight_answer *answer(int target) const;
    // Every arrived course's answers at another instant of the span; false
    // when `stop` was set before all were answered.
    bool answer_at(const ZOR_tonight_span &span, double now, const std::atomic<bool> &stop);
    // A number that sorts the column (times as instants); none while unknown.
    std::optional<double> sort_key(int target, int column) const;
    // The targets in the order of a column (the name's text for names),
    // unknown last either way; now_and_next: that order.
    QVector<int> sorted(int column, bool descending) const;
    bool accepts(int target, const ZOR_tonight_filter &filter) const;
};

// The text a CSV file holds for a cell: times in ISO 8601 with the UTC
// offset, numbers without units. Safe on any thread.
QString tonight_export_text(const ZOR_tonight_table &table, int target, int column);
std::optional<double> tonight_time_of(const ZOR_tonight_answer &answer, int column);
bool is_tonight_time_column(int column);
QString tonight_degrees_text(double arcsec, int decimals);
