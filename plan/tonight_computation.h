#pragma once

#include "plan/tonight.h"

#include <QFuture>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <memory>

// Computes the span and the courses of a list's targets away from the
// window's thread, on every core; the span, then batches of courses, arrive
// in the window's thread as they are done. A new start or cancel() drops
// what is still to come of the last one.
class ZOR_tonight_computation : public QObject
{
    Q_OBJECT

public:
    explicit ZOR_tonight_computation(QObject *parent = nullptr);
    ~ZOR_tonight_computation() override;

    // The span from `from` by the planner's clock given.
    void start(const QVector<ZOR_tonight_target> &targets, double from, const ZOR_planner_clock &clock);
    void cancel();
    bool running() const { return remaining >= 0; }

signals:
    // Before any course of the last start.
    void span_ready(const ZOR_tonight_span &span);
    // Courses of the targets first, first + 1, ... (first a multiple of
    // tonight_batch_rows).
    void courses_ready(int first, const QVector<ZOR_tonight_course> &courses);
    // Every course of the last start has arrived.
    void finished();

private:
    struct Work;
    void take_results();

    std::shared_ptr<Work> work;
    QVector<QFuture<void>> jobs;
    // The window's thread takes finished batches on this timer, for a
    // limited time each: posting each batch instead would keep the event
    // loop busy with posts while the workers outrun it.
    QTimer collector;
    int remaining = -1;   // batches of the last start still to arrive; -1: none running
    bool span_sent = false;
};
