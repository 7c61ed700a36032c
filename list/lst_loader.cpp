#include "list/lst_loader.h"

#include "astro/zor_object.h"
#include "list/lst_format.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// From this many lines on, a second thread helps reading a file.
const int shared_reading_lines = 4096;
const int chunk_lines = 1024;

} // namespace

// The lines are independent of each other, so the work is handed out in
// chunks to whichever thread asks next.
class ZOR_record_loader::Shared
{
public:
    explicit Shared(const QVector<QStringView> &lines) : lines(lines), records(lines.size())
    {
        for (ZOR_object *&record : records)
            record = new ZOR_object;
    }

    void read()
    {
        const int count = lines.size();
        for (int begin = next.fetch_add(chunk_lines); begin < count; begin = next.fetch_add(chunk_lines)) {
            for (int i = begin; i < std::min(begin + chunk_lines, count); ++i)
                read_record(i);
        }
    }

    const QVector<QStringView> &lines;
    QVector<ZOR_object *> records;
    std::thread helper;

private:
    void read_record(int i)
    {
        ZOR_lst_entry entry = parse_lst_line(lines.at(i));
        if (!entry.target)
            return;
        records[i]->set_object(std::move(entry.name), std::move(entry.ra), std::move(entry.dec),
                               std::move(entry.epoch));
        records[i]->invalid = false;
    }

    std::atomic<int> next{0};
};

ZOR_record_loader::ZOR_record_loader(const QVector<QStringView> &lines) : shared(new Shared(lines))
{
    if (lines.size() < shared_reading_lines)
        return;
    Shared *work = shared.get();
    std::promise<void> helper_started;
    try {
        work->helper = std::thread([work, &helper_started] {
            helper_started.set_value();
            work->read();
        });
        // Until the helper runs, the system may queue it behind this thread
        // for several milliseconds; once both run, they stay apart.
        helper_started.get_future().wait();
    } catch (const std::system_error &) {
        // No thread to spare: finish() reads every record.
    }
}

ZOR_record_loader::~ZOR_record_loader()
{
    if (shared->helper.joinable())
        shared->helper.join();
    qDeleteAll(shared->records);
}

QVector<ZOR_object *> ZOR_record_loader::finish()
{
    shared->read();
    if (shared->helper.joinable())
        shared->helper.join();
    // The records reach no one else before the helper has finished.
    return std::exchange(shared->records, {});
}
