#pragma once

#include <QString>

// One line on standard output or standard error, flushed at once so that a
// log reader sees each event as it happens.
void write_out_line(const QString &line);
void write_err_line(const QString &line);

// Outside text as it may be written or shown: every control character but
// the tab (C0, DEL and C1, a line end inside the text among them) becomes
// \xNN, so that no reply or file name can move the cursor, retitle or clear
// the observer's terminal, or break a line in two. Both lines above pass
// their text through it.
QString escaped_controls(const QString &text);
