#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The child of root with this object name; a missing one ends the test run,
// since every later step would fail for the same reason.
template<typename T> T *child_named(const QObject *root, const QString &name)
{
    T *object = root->findChild<T *>(name);
    if (!object)
        qFatal("no %s", qPrintable(name));
    return object;
}

template<typename T> T *child_named(const QObject *root, const char *name)
{
    return child_named<T>(root, QString::fromLatin1(name));
}

// The top-level window with this object name, likewise.
QWidget *top_level_named(const char *name);

// Runs the event loop until the condition holds; false after ms milliseconds.
bool wait_until(const std::function<bool()> &condition, int ms = 5000);
