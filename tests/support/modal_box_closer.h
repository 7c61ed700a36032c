#pragma once

#include <QString>

// Closes the next modal message box as soon as it is up (or once it has been
// up for hold_ms, to let events come in meanwhile), noting what it said, so
// that a test never hangs on a box.
class ModalBoxCloser
{
public:
    void arm(int hold_ms = 0);

    bool seen = false;
    QString title;
    QString text;

private:
    void poll();

    int hold_ms = 0;
};
