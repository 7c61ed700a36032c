#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>

class ZOR_line_text;
class ZOR_object;

// Deletes the records and lines a list let go of. A few go at once; a long
// list goes in slices between the window's events, as deleting a million
// records at once would hold the window up for a fifth of a second. The
// records live in the windows' thread's block arena, so the deleting stays
// on that thread; giving the heap's free pages back afterwards, the other
// slow part, runs on a worker. Windows' thread only.
class ZOR_record_disposal : public QObject
{
    Q_OBJECT

public:
    explicit ZOR_record_disposal(QObject *parent = nullptr);
    // Whatever is still waiting goes at once.
    ~ZOR_record_disposal() override;

    // Takes them over; memory_back: give free memory back to the system once
    // these are gone (after a whole list went).
    void dispose(QList<ZOR_object *> records, QVector<ZOR_line_text *> lines, bool memory_back);
    bool busy() const { return !records.isEmpty() || !lines.isEmpty() || returning.isRunning(); }
    // How long one slice may take; set before the first dispose().
    void set_slice_ms(int ms) { slice_ms = ms; }

signals:
    // Everything handed over is deleted and, when asked, the memory is back.
    void finished();

private:
    // Deletes for at most slice_ms; true when nothing is left.
    bool delete_some(bool all);
    void next_slice();
    // All handed over is deleted: the memory back when wanted, then finished().
    void deleted();
    void memory_returned();

    QList<ZOR_object *> records;
    QVector<ZOR_line_text *> lines;
    bool memory_wanted = false;
    int slice_ms = 15;
    QTimer slices;
    QFutureWatcher<void> returning;
};
