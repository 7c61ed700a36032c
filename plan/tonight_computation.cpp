/*
 * Spreads the courses of a target list over worker threads and hands them back through a timer.
 * start() shares one Work among the jobs; they draw batch numbers from an atomic counter and leave
 * courses in a locked list, which take_results empties and emits in the order they were left
 * there. The span goes out before the first courses. start, cancel and take_results use the
 * members without a lock, so they belong on the object's own thread; the workers touch Work alone.
 */
#include "plan/tonight_computation.h"

#include "base/returned_memory.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <mutex>
#include <optional>

namespace {

const int collect_interval_ms = 10;
const int collect_budget_ms = 15;

} // namespace

// What the jobs of one start share: the first job to run computes the span
// (the others wait for it), then each takes batches in turn and leaves its
// results for the window's thread.
struct ZOR_tonight_computation::Work
{
    Work(const QVector<ZOR_tonight_target> &targets, double from, const ZOR_planner_clock &clock)
        : targets(targets), from(from), clock(clock)
    {
    }

    // Constant after construction, so the jobs read these without the lock.
    const QVector<ZOR_tonight_target> targets;
    const double from;
    const ZOR_planner_clock clock;   // taken on the window's thread
    std::once_flag span_once;
    // Written once inside call_once; the window's thread reads it after seeing span_done under the
    // lock.
    std::optional<ZOR_tonight_span> span;
    std::optional<ZOR_apparent_places> places;
    std::atomic<int> next_batch{0};
    std::atomic<bool> cancelled{false};

    struct Result
    {
        int first;
        QVector<ZOR_tonight_course> courses;
    };
    QMutex results_lock;
    bool span_done = false;   // under results_lock, as the results
    QVector<Result> results;
};

ZOR_tonight_computation::ZOR_tonight_computation(QObject *parent) : QObject(parent)
{
    collector.setInterval(collect_interval_ms);
    connect(&collector, &QTimer::timeout, this, &ZOR_tonight_computation::take_results);
}

ZOR_tonight_computation::~ZOR_tonight_computation()
{
    cancel();
}

void ZOR_tonight_computation::start(const QVector<ZOR_tonight_target> &targets, double from,
                                    const ZOR_planner_clock &clock)
{
    cancel();
    work = std::make_shared<Work>(targets, from, clock);
    // Rounded up: 300 targets make (300 + 127) / 128 = 3 batches, the last one of 44. With no
    // targets a single job still computes the span, so span_ready and finished are emitted.
    const int batches = (targets.size() + tonight_batch_rows - 1) / tonight_batch_rows;
    remaining = batches;
    const int threads = qBound(1, QThread::idealThreadCount(), std::max(1, batches));
    for (int i = 0; i < threads; ++i) {
        const std::shared_ptr<Work> shared = work;
        jobs.append(QtConcurrent::run([shared, batches] {
            // The courses live on in the table: their heap is given back after a clear.
            mark_worker_heap();
            std::call_once(shared->span_once, [&] {
                shared->span = tonight_span(shared->from, shared->clock);
                shared->places.emplace(shared->from);
                const QMutexLocker locked(&shared->results_lock);
                shared->span_done = true;
            });
            // The flag is read between batches, so a cancelled job finishes the one it is in.
            for (int batch = shared->next_batch++; batch < batches && !shared->cancelled; batch = shared->next_batch++) {
                const int first = batch * tonight_batch_rows;
                const int last = std::min(first + tonight_batch_rows, int(shared->targets.size()));
                QVector<ZOR_tonight_course> courses;
                courses.reserve(last - first);
                for (int t = first; t < last; ++t)
                    courses.append(tonight_course(shared->targets.at(t), *shared->span, *shared->places));
                const QMutexLocker locked(&shared->results_lock);
                shared->results.append({first, courses});
            }
        }));
    }
    collector.start();
}

void ZOR_tonight_computation::cancel()
{
    collector.stop();
    if (work)
        work->cancelled = true;
    // Blocks until the jobs have returned, which includes a span still being computed.
    for (QFuture<void> &job : jobs)
        job.waitForFinished();
    jobs.clear();
    work.reset();
    remaining = -1;
    span_sent = false;
}

void ZOR_tonight_computation::take_results()
{
    // Holds the Work alive while receivers run, as one of them may call cancel() or start().
    const std::shared_ptr<Work> taking = work;
    QElapsedTimer spent;
    spent.start();
    QVector<Work::Result> results;
    {
        const QMutexLocker locked(&taking->results_lock);
        if (!taking->span_done)
            return;
        results.swap(taking->results);
    }
    if (!span_sent) {
        span_sent = true;
        emit span_ready(*taking->span);
        if (work != taking)
            return;
    }
    int taken = 0;
    // At least one batch goes out once the span has been sent, however long the receiver of
    // span_ready took.
    while (taken < results.size() && (taken == 0 || spent.elapsed() < collect_budget_ms)) {
        const Work::Result &result = results.at(taken++);
        --remaining;
        emit courses_ready(result.first, result.courses);
        // A receiver may have started anew or cancelled.
        if (work != taking)
            return;
    }
    if (taken < results.size()) {
        // The rest goes first next time.
        const QMutexLocker locked(&taking->results_lock);
        taking->results = results.mid(taken) + taking->results;
        return;
    }
    // Cleared before the signal, so a receiver of finished() sees running() false and may call
    // start() without its new work being cancelled here.
    if (remaining == 0) {
        cancel();
        emit finished();
    }
}
