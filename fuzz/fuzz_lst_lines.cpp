// A .lst file read whole and split gives the lines that reading it line by
// line gives, and every line is parsed without fault.
#include "list/lst_format.h"

#include <QBuffer>
#include <QStringList>
#include <QTextStream>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));

    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    QTextStream stream(&device);
    QStringList expected;
    while (!stream.atEnd())
        expected << stream.readLine();

    const QString text = decoded_text(file);
    const QVector<QStringView> lines = text_lines(text, file.size());
    if (lines.size() != expected.size())
        std::abort();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != expected.at(i))
            std::abort();
        parse_lst_line(lines.at(i));
    }
    return 0;
}
