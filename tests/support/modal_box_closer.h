#pragma once

#include <QString>

// Closes the next modal message box as soon as it is up, noting what it said,
// so that a test never hangs on a box.
class ModalBoxCloser
{
public:
    void arm();

    bool seen = false;
    QString title;
    QString text;

private:
    void poll();
};
