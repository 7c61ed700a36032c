#pragma once

#include "astro/zor_object.h"

#include <QList>
#include <QStringList>

// A target that overrides only the four-text form, as the main window's form
// does in effect, and records every call that reaches it.
class RecordingTarget : public ZOR_object
{
public:
    using ZOR_object::set_object;
    void set_object(QString name, QString ra, QString dec, QString epoch) override
    {
        calls << QStringList{name, ra, dec, epoch};
    }

    QList<QStringList> calls;
};
