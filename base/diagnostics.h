#pragma once

#include <QString>

// One line on standard output or standard error, flushed at once so that a
// log reader sees each event as it happens.
void write_out_line(const QString &line);
void write_err_line(const QString &line);
