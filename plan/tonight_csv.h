#pragma once

#include <QString>

class QAbstractItemModel;

// A table as comma-separated values (RFC 4180): a header row of the
// horizontal headers, then each row in the model's order, fields from the
// tonight model's export role, quoted where they hold a comma, a quote or a
// line end; lines end with CR LF.
QString tonight_csv(const QAbstractItemModel &table);

// One field, quoted when it needs to be.
QString csv_field(const QString &text);
