/*
 * Carries SIGINT and SIGTERM from the signal handler into the event loop. The handler writes one
 * byte to a socket pair, and a notifier on the other end wakes zor_handle_signal, which calls the
 * callback and ends the loop. The descriptors are shared at file level because a handler receives
 * no object, so only one instance may be in use at a time.
 */
#include "app/quit_signals.h"

#include "base/diagnostics.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int signal_fds[2] = {-1, -1};

const int handled_signals[] = {SIGINT, SIGTERM};

void set_handler(void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal_number : handled_signals)
        sigaction(signal_number, &action, nullptr);
}

} // namespace

ZOR_quit_signals::ZOR_quit_signals(std::function<void()> quit_at_once, QObject *parent)
    : QObject(parent), quit_at_once(std::move(quit_at_once))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_fds) != 0) {
        write_err_line(QStringLiteral("Cannot watch SIGINT and SIGTERM: ")
                       + QString::fromLocal8Bit(std::strerror(errno)));
        // The notifier stays null, which tells the destructor that no handler was set.
        return;
    }
    notifier = new QSocketNotifier(signal_fds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ZOR_quit_signals::zor_handle_signal);
    // Set last, when the descriptors and the notifier are ready for a byte.
    set_handler(&ZOR_quit_signals::on_signal);
}

ZOR_quit_signals::~ZOR_quit_signals()
{
    if (!notifier)
        return;
    // The default action returns before the descriptors close, so a late signal cannot write to a
    // closed or reused one.
    set_handler(SIG_DFL);
    delete notifier;
    ::close(signal_fds[0]);
    ::close(signal_fds[1]);
    signal_fds[0] = signal_fds[1] = -1;
}

void ZOR_quit_signals::on_signal(int)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved_errno = errno;
    const char byte = 1;
    if (::write(signal_fds[0], &byte, 1) < 0) {
        // Nothing more can be done safely inside a signal handler.
    }
    errno = saved_errno;
}

void ZOR_quit_signals::zor_handle_signal()
{
    // Kept off during the callback, so an event loop run inside it cannot enter this slot again.
    notifier->setEnabled(false);
    char byte;
    if (::read(signal_fds[1], &byte, 1) > 0) {
        quit_at_once();
        // A modal box keeps its window open after Quit; the loop ends regardless.
        QCoreApplication::quit();
    }
    notifier->setEnabled(true);
}
