#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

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
// records, one place per line, kept until this reading's work has ended;
// records[i], for lines[i], exists once the progress's records_made exceeds
// i, and all are filled in once the progress counts every line parsed. A
// target's place is worked out at sidereal_sec.
struct ZOR_lst_file_text
{
    double sidereal_sec = -1;   // given
    bool read = false;     // false: error says why
    QString error;
    // Given back with the text, once the reading has ended: a block this
    // large freed earlier would teach the allocator to keep the window
    // thread's next large arrays in its heap, where their growth leaves
    // holes.
    QByteArray bytes;
    QString text;
    QVector<QStringView> lines;
    // The lines too long to be shown whole, by their index, copied whole
    // here: a copy of megabytes would hold up the window's thread.
    QHash<int, QString> long_lines;
    ZOR_object *const *records = nullptr;
};

// Shared with the thread that asked for the file.
class ZOR_reading_progress
{
public:
    std::atomic<bool> cancelled{false};   // set through cancel()
    std::atomic<qint64> file_bytes{0};    // the file's size, once opened
    std::atomic<qint64> bytes_read{0};
    std::atomic<int> lines{0};            // the file's lines, once split
    // Those parsed so far; once it counts them all, their records may be
    // looked at by the asking thread.
    std::atomic<int> parsed{0};
    // The records made so far, set through records_ready().
    std::atomic<int> records_made{0};

    // By the asking thread; each wakes the parsing threads that wait.
    void cancel();
    void records_ready(int count);
    // By a parsing thread: waits until count records are made; false when
    // cancelled before.
    bool wait_for_records(int count);

private:
    std::mutex mutex;
    std::condition_variable changed;
};

// The whole reading's share done, in per cent, from the first byte on: the
// file's bytes read make the first fifth; then the lines parsed and the lines
// made (lines_made, by the asking thread) share the rest.
int reading_percent(const ZOR_reading_progress &progress, int lines_made);

// Fills file_text; stops early, with nothing of use, once progress.cancelled
// is set. Once the lines are split, lines_ready is called, and
// chunk_parsed after each chunk of them parsed: from the first call on this
// function changes only the records of chunks not yet parsed, so the asking
// thread may read text and lines meanwhile, and make the records. A second
// thread helps parsing a long file.
void read_lst_file(const QString &path, ZOR_lst_file_text &file_text, ZOR_reading_progress &progress,
                   const std::function<void()> &lines_ready, const std::function<void()> &chunk_parsed);
