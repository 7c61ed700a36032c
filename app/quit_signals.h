#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a quit without questions, so that a program
// stopped from a terminal ends as File > Quit ends it. The handler only
// writes a byte to a socket pair; the rest happens in the event loop.
class ZOR_quit_signals : public QObject
{
    Q_OBJECT

public:
    explicit ZOR_quit_signals(std::function<void()> quit_at_once, QObject *parent = nullptr);
    ~ZOR_quit_signals() override;

private slots:
    void zor_handle_signal();

private:
    static void on_signal(int signal_number);

    std::function<void()> quit_at_once;
    QSocketNotifier *notifier = nullptr;
    Q_DISABLE_COPY(ZOR_quit_signals)
};
