#include "list/lst_file_reading.h"

#include "astro/angles.h"
#include "base/returned_memory.h"

#include <QFile>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

// From this many lines on, a second thread helps parsing.
const int shared_parsing_lines = 4096;
const int chunk_lines = 1024;

// The lines are independent of each other, so the work is handed out in
// chunks to whichever thread asks next.
void parse_chunks(ZOR_lst_file_text &file_text, ZOR_reading_progress &progress, std::atomic<int> &next)
{
    // The lines' texts are made here and kept by the list.
    mark_worker_heap();
    const int count = file_text.lines.size();
    for (int begin = next.fetch_add(chunk_lines); begin < count && !progress.cancelled;
         begin = next.fetch_add(chunk_lines)) {
        const int end = std::min(begin + chunk_lines, count);
        for (int i = begin; i < end; ++i) {
            ZOR_read_line &line = file_text.entries[i];
            line.entry = parse_lst_line(file_text.lines.at(i));
            if (line.entry.target) {
                line.ra_sec = parse_hms(line.entry.ra);
                line.decl_arcsec = parse_dms(line.entry.dec);
                line.place = horizontal_place(line.ra_sec, line.decl_arcsec, file_text.sidereal_sec);
            }
        }
        progress.parsed += end - begin;
    }
}

} // namespace

void read_lst_file(const QString &path, ZOR_lst_file_text &file_text, ZOR_reading_progress &progress,
                   const std::function<void()> &lines_ready)
{
    // Binary mode: line ends are found after decoding, so that the bytes of
    // a UTF-16 file or of a character holding 0x0D stay whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        file_text.error = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (progress.cancelled)
        return;
    file_text.text = decoded_text(bytes);
    file_text.lines = text_lines(file_text.text, bytes.size());
    file_text.entries.resize(file_text.lines.size());
    progress.lines = file_text.lines.size();
    lines_ready();

    std::atomic<int> next{0};
    std::thread helper;
    if (file_text.lines.size() >= shared_parsing_lines) {
        try {
            helper = std::thread([&] { parse_chunks(file_text, progress, next); });
        } catch (const std::system_error &) {
            // No thread to spare: this one parses every line.
        }
    }
    parse_chunks(file_text, progress, next);
    if (helper.joinable())
        helper.join();
    file_text.read = !progress.cancelled;
}
