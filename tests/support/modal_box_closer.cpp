#include "modal_box_closer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void ModalBoxCloser::arm()
{
    QTimer::singleShot(50, [this] { poll(); });
}

void ModalBoxCloser::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
        arm();
        return;
    }
    seen = true;
    title = box->windowTitle();
    text = box->text();
    box->done(QMessageBox::Ok);
}
