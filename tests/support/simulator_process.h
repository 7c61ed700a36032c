#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The telescope simulator as a separate process on a free loopback port.
class SimulatorProcess
{
public:
    // Starts it with the shipped settings and the given extra options;
    // false when it did not come up.
    bool start(const QStringList &options = QStringList());
    // Stops it with SIGTERM; true when it ended cleanly.
    bool stop();

    QString host() const { return listening_host; }
    QByteArray log();   // its standard output so far

private:
    QProcess process;
    QString listening_host;
    QByteArray output;
};
