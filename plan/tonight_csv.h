#pragma once

#include "plan/tonight_model.h"

#include <QString>

// The table as comma-separated values (RFC 4180): a header row, then each
// row in the order shown, fields as the tonight model's export role gives
// them, quoted where they hold a comma, a quote or a line end; lines end
// with CR LF. Safe on any thread.
QString tonight_csv(const ZOR_tonight_model::Snapshot &table);

// One field, quoted when it needs to be.
QString csv_field(const QString &text);
