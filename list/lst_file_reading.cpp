#include "list/lst_file_reading.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "base/returned_memory.h"
#include "list/lst_format.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>

namespace {

// A file is read in blocks of this size, its progress told after each.
constexpr qint64 read_block_bytes = 1024 * 1024;

// From this many lines on, a second thread helps parsing.
const int shared_parsing_lines = 4096;

// The records come from the asking thread, far faster than they are parsed;
// false when cancelled before they did.
bool parse_chunk(ZOR_lst_file_text &file_text, ZOR_reading_progress &progress, int chunk)
{
    const int begin = chunk * reading_chunk_lines;
    const int end = std::min(begin + reading_chunk_lines, int(file_text.lines.size()));
    if (!progress.wait_for_records(end))
        return false;
    for (int i = begin; i < end; ++i) {
        ZOR_lst_entry entry = parse_lst_line(file_text.lines.at(i));
        if (!entry.target)
            continue;
        const double ra_sec = parse_hms(QStringView(entry.ra));
        const double decl_arcsec = parse_dms(QStringView(entry.dec));
        ZOR_object *record = file_text.records[i];
        record->set_parsed_object(std::move(entry.name), std::move(entry.ra), std::move(entry.dec),
                                  std::move(entry.epoch), ra_sec, decl_arcsec,
                                  horizontal_place(ra_sec, decl_arcsec, file_text.sidereal_sec));
        record->invalid = false;
    }
    return true;
}

// The lines are independent of each other, so the work is handed out in
// chunks to whichever thread asks next.
void parse_chunks(ZOR_lst_file_text &file_text, ZOR_reading_progress &progress, std::atomic<int> &next,
                  const std::function<void()> &chunk_parsed)
{
    // The lines' texts are made here and kept by the list.
    mark_worker_heap();
    const int count = file_text.lines.size();
    for (int chunk = next++; chunk * qint64(reading_chunk_lines) < count && !progress.cancelled; chunk = next++) {
        if (!parse_chunk(file_text, progress, chunk))
            return;
        progress.parsed += std::min(reading_chunk_lines, count - chunk * reading_chunk_lines);
        chunk_parsed();
    }
}

} // namespace

void ZOR_reading_progress::cancel()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
    }
    changed.notify_all();
}

void ZOR_reading_progress::records_ready(int count)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        records_made.store(count, std::memory_order_release);
    }
    changed.notify_all();
}

bool ZOR_reading_progress::wait_for_records(int count)
{
    if (records_made.load(std::memory_order_acquire) < count && !cancelled) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return records_made.load(std::memory_order_acquire) >= count || cancelled; });
    }
    return !cancelled;
}

int reading_percent(const ZOR_reading_progress &progress, int lines_made)
{
    constexpr int bytes_share = 20;
    const int lines = progress.lines;
    if (lines > 0)
        return bytes_share + int((qint64(progress.parsed) + lines_made) * (100 - bytes_share) / (2 * qint64(lines)));
    const qint64 size = progress.file_bytes;
    return size > 0 ? int(std::min<qint64>(progress.bytes_read, size) * bytes_share / size) : 0;
}

void read_lst_file(const QString &path, ZOR_lst_file_text &file_text, ZOR_reading_progress &progress,
                   const std::function<void()> &lines_ready, const std::function<void()> &chunk_parsed)
{
    // Binary mode: line ends are found after decoding, so that the bytes of
    // a UTF-16 file or of a character holding 0x0D stay whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        file_text.error = file.errorString();
        return;
    }
    // In blocks, so that the bar moves from the first one on.
    const qint64 size = file.size();
    progress.file_bytes = size;
    QByteArray &bytes = file_text.bytes;
    bytes.resize(int(std::min<qint64>(size, std::numeric_limits<int>::max())));
    qint64 got = 0;
    while (got < bytes.size() && !progress.cancelled) {
        const qint64 read = file.read(bytes.data() + got, std::min<qint64>(read_block_bytes, bytes.size() - got));
        if (read <= 0)
            break;
        got += read;
        progress.bytes_read = got;
    }
    bytes.resize(int(got));
    // What the size did not tell: a file that grew meanwhile.
    bytes += file.readAll();
    progress.bytes_read = progress.file_bytes.load();
    if (progress.cancelled)
        return;
    file_text.text = decoded_text(file_text.bytes);
    file_text.lines = text_lines(file_text.text, file_text.bytes.size());
    for (int i = 0; i < file_text.lines.size(); ++i) {
        if (file_text.lines.at(i).size() > shown_line_chars)
            file_text.long_lines.insert(i, file_text.lines.at(i).toString());
    }
    progress.lines = file_text.lines.size();
    lines_ready();

    std::atomic<int> next{0};
    std::thread helper;
    if (file_text.lines.size() >= shared_parsing_lines) {
        try {
            helper = std::thread([&] { parse_chunks(file_text, progress, next, chunk_parsed); });
        } catch (const std::system_error &) {
            // No thread to spare: this one parses every line.
        }
    }
    parse_chunks(file_text, progress, next, chunk_parsed);
    if (helper.joinable())
        helper.join();
    file_text.read = !progress.cancelled;
}
