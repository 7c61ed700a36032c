#pragma once

#include <QMessageBox>
#include <QString>

// Closes the next modal message box as soon as it is up (or once it has been
// up for hold_ms, to let events come in meanwhile) with the given answer,
// noting what it said, so that a test never hangs on a box.
class ModalBoxCloser
{
public:
    void arm(int hold_ms = 0, QMessageBox::StandardButton answer = QMessageBox::Ok);

    bool seen = false;
    QString title;
    QString text;

private:
    void poll();

    int hold_ms = 0;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};
