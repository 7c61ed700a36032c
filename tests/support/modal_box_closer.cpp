/*
 * Looks every 50 ms from arm() on until the active modal widget is a message box, notes its title
 * and text, then answers it once the hold has passed.
 */
#include "modal_box_closer.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

void ModalBoxCloser::arm(int hold, QMessageBox::StandardButton given)
{
    hold_ms = hold;
    answer = given;
    QTimer::singleShot(50, [this] { poll(); });
}

void ModalBoxCloser::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
        QTimer::singleShot(50, [this] { poll(); });
        return;
    }
    seen = true;
    title = box->windowTitle();
    text = box->text();
    // With the box as context, the timer does nothing if the box is deleted first.
    QTimer::singleShot(hold_ms, box, [box, chosen = answer] {
        if (QAbstractButton *button = box->button(chosen))
            button->click();
        else
            box->done(chosen);
    });
}
