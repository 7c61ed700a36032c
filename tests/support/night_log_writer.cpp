// A program that logs events to a night log, one at a time, and says on
// standard output each one that is on disk: "written <n>". For the tests
// that kill it midway and that run two at once.
//   zor_night_log_writer <file> <events> <tag>

#include "app/night_log.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    ZOR_night_log log(QString::fromLocal8Bit(argv[1]));
    const int events = QByteArray(argv[2]).toInt();
    const QString tag = QString::fromLocal8Bit(argv[3]);
    for (int i = 0; i < events; ++i) {
        ZOR_log_event event;
        event.kind = ZOR_log_kind::mode;
        event.target = tag;
        event.details = QStringLiteral("%1 %2").arg(tag).arg(i);
        log.log(event);
        log.flush();
        if (log.waiting_count() > 0)
            return 1;
        std::printf("written %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
