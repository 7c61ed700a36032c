#include "plan/tonight_csv.h"

#include "plan/tonight_model.h"

#include <QAbstractItemModel>
#include <QStringList>

QString csv_field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tonight_csv(const QAbstractItemModel &table)
{
    const QLatin1String line_end("\r\n");
    QString text;
    QStringList fields;
    for (int column = 0; column < table.columnCount(); ++column)
        fields << csv_field(table.headerData(column, Qt::Horizontal).toString());
    text += fields.join(QLatin1Char(',')) + line_end;
    for (int row = 0; row < table.rowCount(); ++row) {
        fields.clear();
        for (int column = 0; column < table.columnCount(); ++column)
            fields << csv_field(table.index(row, column).data(ZOR_tonight_model::export_role).toString());
        text += fields.join(QLatin1Char(',')) + line_end;
    }
    return text;
}
