/*
 * Runs the simulator as a child process and learns its address from what it prints. log() moves
 * new output into one growing buffer, which start() searches for the address and stop() checks for
 * the closing line.
 */
#include "simulator_process.h"

#include <QElapsedTimer>
#include <QRegularExpression>

bool SimulatorProcess::start(const QStringList &options)
{
    // Port 0 leaves the choice to the system, so the real port is known only from the output.
    process.start(QStringLiteral(ZOR_SIM_EXECUTABLE),
                  QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--config"),
                              QStringLiteral(ZOR_RUNTIME_DIR "/zor_tcs_sim.ini")}
                      + options);
    if (!process.waitForStarted())
        return false;
    const QRegularExpression listening(QStringLiteral("listening on (127\\.0\\.0\\.1:\\d+)"));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        // The whole output is searched each time, so a line that arrives in two pieces is still
        // found.
        const QRegularExpressionMatch match = listening.match(QString::fromLatin1(log()));
        if (match.hasMatch()) {
            listening_host = match.captured(1);
            return true;
        }
        process.waitForReadyRead(100);
    }
    return false;
}

bool SimulatorProcess::stop()
{
    process.terminate();
    const bool finished = process.waitForFinished(10000);
    // Takes in the last output before the closing line is looked for.
    log();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
           && output.endsWith("zor_tcs_sim stopped\n");
}

QByteArray SimulatorProcess::log()
{
    output += process.readAllStandardOutput();
    return output;
}
