#include "modal_box_closer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void ModalBoxCloser::arm(int hold)
{
    hold_ms = hold;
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
    QTimer::singleShot(hold_ms, box, [box] { box->done(QMessageBox::Ok); });
}
