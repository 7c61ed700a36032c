// A state reply: its lines are those QIODevice::readLine gives, without the
// line end, every level lies in 1..4, and the first line is the body's first.
#include "tcs/link_reply.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));

    QBuffer device;
    device.setData(body);
    device.open(QIODevice::ReadOnly);
    QList<QByteArray> expected;
    while (!device.atEnd()) {
        QByteArray line = device.readLine();
        if (line.endsWith('\n')) {
            line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
        }
        expected << line;
    }
    const QList<QByteArray> lines = reply_lines(body);
    if (lines != expected)
        std::abort();

    const ZOR_state_reply reply = parse_state_reply(body);
    for (int level : reply.levels)
        if (level < 1 || level > 4)
            std::abort();
    const QString first = lines.isEmpty() ? QStringLiteral("State=Err") : QString::fromUtf8(lines.first());
    if (reply.first_line != first)
        std::abort();
    return 0;
}
