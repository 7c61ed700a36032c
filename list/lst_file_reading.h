#pragma once

#include "base/mapped_array.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class ZOR_object;

// The lines are parsed in chunks of this many, each handed to whichever
// thread asks next.
constexpr int reading_chunk_lines = 1024;

// A list file read away from the windows' thread: its bytes decoded and
// split as the list reads them (decoded_text, text_lines) and every line
// parsed into its record. The lines point into text.
//
// The records are made by the asking thread (they come from memory of its
// own) while the file is parsed: once lines_ready was called it gives
// records one place per line; records[i], for lines[i], exists once
// records_made exceeds i (published a chunk at a time), and all are filled
// in once the progress counts every line parsed. A target's place is worked
// out at sidereal_sec.
struct ZOR_lst_file_text
{
    double sidereal_sec = -1;   // given
    bool read = false;     // false: error says why
    QString error;
    QString text;
    QVector<QStringView> lines;
    // The lines too long to be shown whole, by their index, copied whole
    // here: a copy of megabytes would hold up the window's thread.
    QHash<int, QString> long_lines;
    std::unique_ptr<mapped_array<ZOR_object *>> records;
    std::atomic<int> records_made{0};
};

// Shared with the thread that asked for the file.
struct ZOR_reading_progress
{
    std::atomic<bool> cancelled{false};   // set by the asking thread
    std::atomic<int> lines{0};            // the file's lines, once split
    // Those parsed so far; once it counts them all, their records may be
    // looked at by the asking thread.
    std::atomic<int> parsed{0};
};

// Fills file_text; stops early, with nothing of use, once progress.cancelled
// is set. Once the lines are split, lines_ready is called, and
// chunk_parsed after each chunk of them parsed: from the first call on this
// function changes only the records of chunks not yet parsed, so the asking
// thread may read text and lines meanwhile, and make the records. A second
// thread helps parsing a long file.
void read_lst_file(const QString &path, ZOR_lst_file_text &file_text, ZOR_reading_progress &progress,
                   const std::function<void()> &lines_ready, const std::function<void()> &chunk_parsed);
