#include "widget_lookup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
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
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}
