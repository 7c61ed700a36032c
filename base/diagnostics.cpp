#include "base/diagnostics.h"

#include <cstdio>

namespace {

void write_line(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

void write_out_line(const QString &line)
{
    write_line(stdout, line);
}

void write_err_line(const QString &line)
{
    write_line(stderr, line);
}
