/*
 * Points descriptors 1 and 2 at two temporary files for the object's lifetime, reads those files
 * back on request, then restores the saved descriptors and replays the caught text through them.
 */
#include "std_capture.h"

#include <cstdio>
#include <unistd.h>

StdCapture::StdCapture()
{
    out_file.open();
    err_file.open();
    // Text still buffered predates the capture, so it must leave through the old descriptors.
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out = ::dup(STDOUT_FILENO);
    saved_err = ::dup(STDERR_FILENO);
    ::dup2(out_file.handle(), STDOUT_FILENO);
    ::dup2(err_file.handle(), STDERR_FILENO);
}

StdCapture::~StdCapture()
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved_out, STDOUT_FILENO);
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_out);
    ::close(saved_err);
    // What was caught, test failures included, still reaches the test log.
    const QByteArray caught_out = read_all(out_file);
    const QByteArray caught_err = read_all(err_file);
    std::fwrite(caught_out.constData(), 1, size_t(caught_out.size()), stdout);
    std::fwrite(caught_err.constData(), 1, size_t(caught_err.size()), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
}

QByteArray StdCapture::out()
{
    return read_all(out_file);
}

QByteArray StdCapture::err()
{
    return read_all(err_file);
}

QByteArray StdCapture::read_all(QTemporaryFile &file)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // A second handle reads from offset 0 without moving the write position that the redirected
    // descriptor shares.
    QFile reader(file.fileName());
    reader.open(QIODevice::ReadOnly);
    return reader.readAll();
}
