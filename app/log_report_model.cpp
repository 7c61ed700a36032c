/*
 * Lays out the targets of a night report as a read-only table. set_targets replaces all rows at
 * once, and data() turns each field into text when a view asks, so words and durations follow the
 * language in use; retranslate makes the views ask again.
 */
#include "app/log_report_model.h"

#include <QDateTime>

void ZOR_log_report_model::set_targets(const QVector<ZOR_target_report> &targets)
{
    // The reset makes views drop indexes and selections that belong to the old rows.
    beginResetModel();
    shown = targets;
    endResetModel();
}

QString ZOR_log_report_model::duration_text(double seconds)
{
    // Seconds are cut off, not rounded: 3929 s is 65 whole minutes, told as "1 h 05 min".
    const int minutes = int(seconds / 60);
    return tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void ZOR_log_report_model::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
    // Cells hold translated words too, such as "never" and the units of a duration. An empty table
    // has no last row to name in the signal.
    if (!shown.isEmpty())
        emit dataChanged(index(0, 0), index(shown.size() - 1, column_count - 1));
}

int ZOR_log_report_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shown.size();
}

int ZOR_log_report_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant ZOR_log_report_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= shown.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const ZOR_target_report &target = shown.at(index.row());
    switch (index.column()) {
    case target_column:
        return target.target.isEmpty() ? tr("(no name)") : target.target;
    case first_pointed_column:
        return target.first_pointed_ms
                   ? QDateTime::fromMSecsSinceEpoch(*target.first_pointed_ms).toString(QStringLiteral("HH:mm"))
                   : tr("never");
    case pointings_column:
        return target.pointings;
    case tracked_column:
        return duration_text(target.tracking_seconds);
    case in_zone_column:
        return duration_text(target.tracking_in_zone_seconds);
    default:
        return QVariant();
    }
}

QVariant ZOR_log_report_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers come from the base class, as row numbers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case target_column:
        return tr("Target");
    case first_pointed_column:
        return tr("First pointed");
    case pointings_column:
        return tr("Pointings");
    case tracked_column:
        return tr("Tracked");
    case in_zone_column:
        return tr("In the zone");
    default:
        return QVariant();
    }
}
