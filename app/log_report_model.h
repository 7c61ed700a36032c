#pragma once

#include "app/night_report.h"

#include <QAbstractTableModel>

// The night report's targets as a table, one row each in the order they
// were first met: a night of thousands of targets is laid out as any table.
class ZOR_log_report_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { target_column, first_pointed_column, pointings_column, tracked_column, in_zone_column, column_count };

    using QAbstractTableModel::QAbstractTableModel;

    void set_targets(const QVector<ZOR_target_report> &targets);
    // "1 h 05 min", as every time in the report is told.
    static QString duration_text(double seconds);
    // The headers in the language now installed.
    void retranslate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<ZOR_target_report> shown;
};
