// zor_tcs_sim: stands in for the telescope control system's web service on
// this computer, for training and for tests.

#include "sim_service.h"

#include "base/version.h"

#include <httplib.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <pthread.h>
#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

// One kind holds for the whole run. Only none and no_final_newline reach the service; under the
// others a command is not carried out.
enum class Fault { none, hang, http_500, garbage, no_final_newline, drop };

struct Options
{
    quint16 port = 18471;
    QString config;
    int delay_ms = 0;
    Fault fault = Fault::none;
};

// Requests are logged from the server's worker threads, the start and stop lines from the main
// thread, so writing takes this lock.
std::mutex log_mutex;

void log_line(const std::string &line)
{
    std::lock_guard<std::mutex> lock(log_mutex);
    std::cout << line << std::endl;
}

// False means a message has gone to std::cerr and main ends with 2. Help, version and unknown
// options do not return here: process() ends the program itself.
bool parse_options(const QCoreApplication &app, Options &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Telescope control web service simulator"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port({"p", "port"}, "Port on 127.0.0.1; 0 picks a free one.", "port",
                                  QString::number(options.port));
    const QCommandLineOption config({"c", "config"}, "Settings file (passwords, site, mount).", "file",
                                    app.applicationDirPath() + QStringLiteral("/zor_tcs_sim.ini"));
    const QCommandLineOption delay("delay", "Wait this long before every answer.", "ms", "0");
    const QCommandLineOption fault("fault",
                                   "Misbehave on every request: hang, http500, garbage, "
                                   "no-final-newline or drop.",
                                   "kind");
    parser.addOptions({port, config, delay, fault});
    parser.process(app);

    bool port_ok = false;
    const uint port_value = parser.value(port).toUInt(&port_ok);
    bool delay_ok = false;
    options.delay_ms = parser.value(delay).toInt(&delay_ok);
    // The range is checked before the narrowing to quint16, which would turn 70000 into 4464. Text
    // that is no number, and a negative port, already fail in the conversion.
    if (!port_ok || port_value > 65535 || !delay_ok || options.delay_ms < 0) {
        std::cerr << "Wrong --port or --delay" << std::endl;
        return false;
    }
    options.port = quint16(port_value);
    options.config = parser.value(config);
    const QString kind = parser.value(fault);
    const QHash<QString, Fault> faults = {{"", Fault::none},
                                          {"hang", Fault::hang},
                                          {"http500", Fault::http_500},
                                          {"garbage", Fault::garbage},
                                          {"no-final-newline", Fault::no_final_newline},
                                          {"drop", Fault::drop}};
    if (!faults.contains(kind)) {
        std::cerr << "Unknown fault <" << kind.toStdString() << ">" << std::endl;
        return false;
    }
    options.fault = faults.value(kind);
    return true;
}

// Held by hanging handlers until the server stops.
struct Hang
{
    std::mutex mutex;
    std::condition_variable released;
    // Set once and never cleared, so a request that comes to hang after the stop passes straight
    // through.
    bool stopping = false;

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return stopping; });
    }
    void release()
    {
        // The flag changes under the mutex, else a waiter that had just found it false could miss
        // the notification and sleep on.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        released.notify_all();
    }
};

// Takes the query still percent-encoded, because the service decodes it itself:
// "/a?Pass=x&Cmd=Stop" gives "Pass=x&Cmd=Stop". Without a "?" the result is empty.
std::string raw_query_of(const httplib::Request &request)
{
    const auto mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

} // namespace

int main(int argc, char *argv[])
{
    // Signals are taken by one thread with sigwait; every other thread blocks them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Done before the application and the server can start threads, since a new thread inherits
    // the mask. One with SIGTERM unblocked could take the signal and end the program without the
    // orderly stop.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(program_version());
    Options options;
    if (!parse_options(app, options))
        return 2;
    // QSettings treats an absent file as an empty one, so without this check the simulator would
    // start silently on defaults.
    if (!QFileInfo::exists(options.config)) {
        std::cerr << "Settings file not found: " << options.config.toStdString() << std::endl;
        return 2;
    }
    ZOR_sim_service service(read_sim_settings(options.config));
    Hang hang;

    httplib::Server server;
    server.set_keep_alive_timeout(1);
    // Shared by both routes; state chooses between the service's two replies. The delay comes
    // first, so it applies to faults too, and the service is given the time after the wait.
    const auto answer = [&](const httplib::Request &request, httplib::Response &response, bool state) {
        const QString query = QString::fromStdString(raw_query_of(request));
        if (options.delay_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options.delay_ms));
        QByteArray body;
        switch (options.fault) {
        case Fault::hang:
            hang.wait();
            return;
        case Fault::http_500:
            response.status = 500;
            body = "Internal Server Error\n";
            break;
        case Fault::garbage:
            // The same 300 bytes every time, beginning 13, 252, 235. As 7919 is odd, the first 256
            // run through every byte value, zero and invalid UTF-8 included.
            for (int i = 0; i < 300; ++i)
                body.append(char((i * 7919 + 13) % 256));
            break;
        case Fault::drop:
            // Promise a body, send part of it, then close the connection.
            response.set_content_provider(1000, "text/plain",
                                          [](size_t, size_t, httplib::DataSink &sink) {
                                              // Nine of the promised 1000 bytes go out; returning
                                              // false then makes the library give up the transfer.
                                              sink.write("State=Ok\n", 9);
                                              return false;
                                          });
            break;
        case Fault::none:
        case Fault::no_final_newline:
            // With no_final_newline the command is still carried out; only the newline that ends
            // the service's reply is cut off afterwards.
            body = state ? service.state_reply(query, QDateTime::currentMSecsSinceEpoch())
                         : service.command_reply(query, QDateTime::currentMSecsSinceEpoch());
            if (options.fault == Fault::no_final_newline)
                body.chop(1);
            break;
        }
        // For drop the content provider is already set, and set_content would replace it.
        if (options.fault != Fault::drop)
            response.set_content(body.constData(), size_t(body.size()), "text/plain; charset=utf-8");
    };
    server.Get("/tcs/ctrl/zor_get.cgi", [&](const httplib::Request &request, httplib::Response &response) {
        answer(request, response, true);
    });
    server.Get("/tcs/ctrl/zor_send.cgi", [&](const httplib::Request &request, httplib::Response &response) {
        answer(request, response, false);
    });
    server.set_logger([](const httplib::Request &request, const httplib::Response &response) {
        const QString query = masked_query(QString::fromStdString(raw_query_of(request)));
        log_line(QStringLiteral("%1 %2 %3%4 %5")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                          QString::fromStdString(request.method), QString::fromStdString(request.path),
                          query.isEmpty() ? QString() : QLatin1Char('?') + query)
                     .arg(response.status)
                     .toStdString());
    });

    int port = options.port;
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        std::cerr << "Cannot listen on 127.0.0.1:" << options.port << std::endl;
        return 1;
    }
    // Written after the bind and with the real port, which the user cannot know beforehand when
    // --port is 0.
    log_line("zor_tcs_sim listening on 127.0.0.1:" + std::to_string(port));

    // Hanging handlers are released before the stop, as listen_after_bind waits for its workers
    // and would otherwise not return.
    std::thread signal_waiter([&] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        hang.release();
        server.stop();
    });
    server.listen_after_bind();
    // The listener may also end on its own (a socket error): wake the waiter then.
    if (server.is_running() == false)
        pthread_kill(signal_waiter.native_handle(), SIGTERM);
    // The thread uses hang, server and stop_signals by reference, so it must end before main
    // returns.
    signal_waiter.join();
    log_line("zor_tcs_sim stopped");
    return 0;
}
