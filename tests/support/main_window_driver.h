#pragma once

#include "std_capture.h"
#include "widget_lookup.h"

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QElapsedTimer>
#include <QVector>

#include <memory>

#include "base/durations.h"

class ZOR_Obj_List;
class ZOR_object;
class ZOR_list;
class ZOR_sky;

// The program's timer durations shortened so that window tests run the same
// paths without waiting on the clock, yet long enough for a loaded machine
// under the sanitizers: a test sets them with set_durations() before it makes
// a window. The poll after a failure keeps its real minute, which tests read
// off the poll timer rather than wait for.
ZOR_durations test_durations();

// The main window built as the program builds it, with standard output and
// error caught from before it is made until after it is gone.
class MainWindowDriver
{
public:
    explicit MainWindowDriver(bool shown = false);
    ~MainWindowDriver();
    MainWindowDriver(const MainWindowDriver &) = delete;
    MainWindowDriver &operator=(const MainWindowDriver &) = delete;

    ZOR_Obj_List *window() const { return main_window; }
    template<typename T> T *child(const QString &name) const { return child_named<T>(main_window, name); }
    template<typename T> T *child(const char *name) const { return child_named<T>(main_window, name); }

    // What the program wrote so far.
    QByteArray out() { return capture->out(); }
    QByteArray err() { return capture->err(); }
    // The main window's status bar message.
    QString status() const;
    // Every message the status bar has shown, oldest first, with when it
    // came (milliseconds since the window was made). A test that checks a
    // message asks whether it was shown, not whether it still shows: a
    // reply's message goes after a set time, which a loaded machine may
    // pass before the test looks.
    struct ShownMessage
    {
        QString text;
        qint64 at_ms;
    };
    const QVector<ShownMessage> &shown_messages() const { return messages; }
    bool was_shown(const QString &message) const;
    // When the message was first shown; -1 when it never was.
    qint64 shown_at(const QString &message) const;

    // Types a web host into its field, confirms it with Enter and presses "Change".
    void set_host(const QString &host);

    // Brings the waiting poll forward to now: the poll runs as the timer
    // would run it, and the interval the program chooses after its reply is
    // the same. False when no poll is waiting.
    bool poll_now();

    // Deletes the window now (its stop line is then in out()).
    void close_window();

private:
    QtMessageHandler previous_handler;
    std::unique_ptr<StdCapture> capture;
    ZOR_Obj_List *main_window = nullptr;
    QElapsedTimer since_made;
    QVector<ShownMessage> messages;
};

// Reads a file into the list and waits until every reading has ended;
// whether the last one put its file into the list.
bool read_and_wait(ZOR_list *list, const QString &path);

// Saves the list to path and waits until that save has ended (however long a
// million lines take); whether it wrote the file.
bool save_and_wait(ZOR_list *list, const QString &path);

// A list window and a sky view over a list of records, joined as the main
// window joins them; the windows go with it, before the records.
class ListAndSky
{
public:
    ListAndSky(QList<ZOR_object *> &objects, ZOR_object &telescope);
    ~ListAndSky();
    ListAndSky(const ListAndSky &) = delete;
    ListAndSky &operator=(const ListAndSky &) = delete;

    ZOR_list *list() const { return list_window.get(); }
    ZOR_sky *sky() const { return sky_view.get(); }

private:
    std::unique_ptr<ZOR_list> list_window;
    std::unique_ptr<ZOR_sky> sky_view;
};
