#pragma once

#include "astro/angles.h"
#include "list/lst_format.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <atomic>
#include <functional>

// One line read: what it says, and for a target its R.A. (seconds of time)
// and Decl. (arcseconds) read from their texts and its place at the file's
// sidereal time.
struct ZOR_read_line
{
    ZOR_lst_entry entry;
    double ra_sec = 0;
    double decl_arcsec = 0;
    ZOR_horizontal place;
};

// A list file read away from the windows' thread: its bytes decoded and
// split as the list reads them (decoded_text, text_lines) and every line
// parsed. The lines point into text.
struct ZOR_lst_file_text
{
    double sidereal_sec = -1;   // given: the sidereal time for the targets' places
    bool read = false;     // false: error says why
    QString error;
    QString text;
    QVector<QStringView> lines;
    QVector<ZOR_read_line> entries;   // entries[i] is what lines[i] says
};

// Shared with the thread that asked for the file.
struct ZOR_reading_progress
{
    std::atomic<bool> cancelled{false};   // set by the asking thread
    std::atomic<int> lines{0};            // the file's lines, once split
    std::atomic<int> parsed{0};           // those parsed so far
};

// Fills file_text; stops early, with nothing of use, once progress.cancelled
// is set. Once the lines are split (and the entries sized), lines_ready is
// called: from then on this function changes only the entries, so the asking
// thread may read text and lines meanwhile. A second thread helps parsing a
// long file.
void read_lst_file(const QString &path, ZOR_lst_file_text &file_text, ZOR_reading_progress &progress,
                   const std::function<void()> &lines_ready);
