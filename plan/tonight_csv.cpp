#include "plan/tonight_csv.h"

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

QString tonight_csv(const ZOR_tonight_model::Snapshot &table)
{
    const QLatin1String line_end("\r\n");
    QString text;
    QStringList fields;
    for (const QString &header : table.headers)
        fields << csv_field(header);
    text += fields.join(QLatin1Char(',')) + line_end;
    for (int target : table.rows) {
        const QVector<ZOR_tonight_course> &courses = table.courses.at(target / tonight_batch_rows);
        const int at = target % tonight_batch_rows;
        const bool known = at < courses.size();
        const ZOR_tonight_course *course = known ? &courses.at(at) : nullptr;
        const ZOR_tonight_answer *answer = known ? &table.answers.at(target / tonight_batch_rows).at(at) : nullptr;
        fields.clear();
        for (int column = 0; column < table.headers.size(); ++column)
            fields << csv_field(tonight_export_text(table.targets.at(target), course, answer, column));
        text += fields.join(QLatin1Char(',')) + line_end;
    }
    return text;
}
