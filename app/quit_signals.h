#pragma once

#include <QObject>

class QAction;
class QSocketNotifier;

// Turns SIGINT and SIGTERM into the quit action, so that a program stopped
// from a terminal ends as File > Quit ends it. The handler only writes a byte
// to a socket pair; the rest happens in the event loop.
class ZOR_quit_signals : public QObject
{
    Q_OBJECT

public:
    explicit ZOR_quit_signals(QAction *quit_action, QObject *parent = nullptr);
    ~ZOR_quit_signals() override;

private slots:
    void zor_handle_signal();

private:
    static void on_signal(int signal_number);

    QAction *quit_action;
    QSocketNotifier *notifier = nullptr;
    Q_DISABLE_COPY(ZOR_quit_signals)
};
