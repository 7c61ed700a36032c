#include "widget_lookup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

QWidget *top_level_named(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            return widget;
    qFatal("no window %s", name);
}

bool wait_until(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is looked at after every batch of events, not every
    // 10 ms as QTest::qWait() sleeps; the timer wakes the loop for a
    // condition that no event of this thread changes.
    QTimer wake;
    wake.start(10);
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
