#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// Redirects the process's standard output and standard error into files
// while it lives, so a test can read the lines the program writes; at the
// end everything caught is passed on to the real streams.
class StdCapture
{
public:
    StdCapture();
    ~StdCapture();

    // Everything written so far.
    QByteArray out();
    QByteArray err();

private:
    static QByteArray read_all(QTemporaryFile &file);

    QTemporaryFile out_file;
    QTemporaryFile err_file;
    int saved_out = -1;
    int saved_err = -1;
};
