/*
 * Writes the tonight table as comma-separated text, working from the snapshot alone and passing
 * headers and cells through the same quoting.
 */
#include "plan/tonight_csv.h"

#include <QStringList>

QString csv_field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    // Quotes are doubled inside the outer pair: a "b" becomes "a ""b""".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tonight_csv(const ZOR_tonight_model::Snapshot &table)
{
    const QLatin1String line_end("\r\n");
    QString text;
    QStringList fields;
    for (const QString &header : table.headers)
        fields << csv_field(header);
    text += fields.join(QLatin1Char(',')) + line_end;
    // rows holds target indexes in the order shown, so targets the filter hides are left out.
    for (int target : table.rows) {
        fields.clear();
        for (int column = 0; column < table.headers.size(); ++column)
            fields << csv_field(tonight_export_text(table.table, target, column));
        text += fields.join(QLatin1Char(',')) + line_end;
    }
    return text;
}
