/*
 * Runs the simulator as a separate process and checks what a client sees from outside. For each
 * row of options a fresh process is started, one request is sent through Qt's network classes, and
 * the process is stopped before its log is read. The reply that breaks off early is read from a
 * bare TCP socket instead.
 */
#include "simulator_process.h"

#include <QtNetwork>
#include <QtTest>

#include <memory>

// The simulator program over real HTTP: its fault switches, its log and its stop.
class TestSimProcess : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void drop_ends_the_reply_early();

private:
    QNetworkAccessManager manager;
};

void TestSimProcess::faults_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("error");       // QNetworkReply::NetworkError, or -1: no answer at all
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");    // a regular expression
    QTest::addColumn<int>("min_ms");
    // Error, status, body pattern and least time are what a healthy simulator gives; the rows
    // below differ from this one in what their switch changes.
    QTest::newRow("plain") << QStringList() << int(QNetworkReply::NoError) << 200
        << "^State=Ok\nLevel=4\n(.*\n)+P2=0\\.0\n$" << 0;
    QTest::newRow("delay") << QStringList{"--delay", "400"} << int(QNetworkReply::NoError) << 200
        << "^State=Ok\n" << 400;
    QTest::newRow("http500") << QStringList{"--fault", "http500"} << int(QNetworkReply::InternalServerError) << 500
        << "" << 0;
    // Bytes that are not valid UTF-8 become U+FFFD when the body is decoded, so the pattern looks
    // for that character in the first line.
    QTest::newRow("garbage") << QStringList{"--fault", "garbage"} << int(QNetworkReply::NoError) << 200
        << "^[^\n]*\\x{fffd}" << 0;
    QTest::newRow("no final newline") << QStringList{"--fault", "no-final-newline"} << int(QNetworkReply::NoError) << 200
        << "^State=Ok\n(.*\n)+P2=0\\.0$" << 0;
    QTest::newRow("hang") << QStringList{"--fault", "hang"} << -1 << 0 << "" << 0;
}

void TestSimProcess::faults()
{
    QFETCH(QStringList, options);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, min_ms);
    SimulatorProcess simulator;
    QVERIFY(simulator.start(options));

    QNetworkRequest request(QUrl(QStringLiteral("http://%1/tcs/ctrl/zor_get.cgi?Pass=operate").arg(simulator.host())));
    // The hanging row gets a short limit because waiting it out is the expected end; the others
    // get ample time for a slow start.
    request.setTransferTimeout(error < 0 ? 1500 : 10000);
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // Longer than either transfer limit, so the request's own time-out fires first and can be
    // examined.
    QVERIFY(finished.wait(15000));
    if (error < 0) {
        // Only the client's own time-out ended it.
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // 100 ms less than the limit, as timers may fire slightly early.
        QVERIFY(elapsed.elapsed() >= 1400);
    } else {
        QCOMPARE(int(reply->error()), error);
        if (error != QNetworkReply::RemoteHostClosedError)
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const QString text = QString::fromUtf8(reply->readAll());
        QVERIFY2(QRegularExpression(body).match(text).hasMatch(), qPrintable(text));
        QVERIFY(elapsed.elapsed() >= min_ms);
    }
    // Gives up the request before the process is told to stop; the manager itself lives on for the
    // next row.
    reply.reset();
    // It stops cleanly on SIGTERM, a hanging request or not, and logs the request masked.
    QVERIFY(simulator.stop());
    const QByteArray log = simulator.log();
    if (error >= 0)
        QVERIFY2(log.contains(" GET /tcs/ctrl/zor_get.cgi?Pass=**** "), log.constData());
    // The password must not appear anywhere in the log, not only in the request line.
    QVERIFY(!log.contains("operate"));
}

// Read on the wire: how a client library words a short body varies with
// timing, what the simulator sends does not.
void TestSimProcess::drop_ends_the_reply_early()
{
    SimulatorProcess simulator;
    QVERIFY(simulator.start({QStringLiteral("--fault"), QStringLiteral("drop")}));
    const QStringList address = simulator.host().split(QLatin1Char(':'));
    QTcpSocket socket;
    socket.connectToHost(address.at(0), address.at(1).toUShort());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /tcs/ctrl/zor_get.cgi?Pass=operate HTTP/1.1\r\nHost: sim\r\n\r\n");
    QByteArray received;
    // Reads until the other side closes, or until 5 s pass without data. What arrived together
    // with the close is collected after the loop.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        received += socket.readAll();
    received += socket.readAll();
    // Tells a connection closed by the simulator from a wait that merely ran out.
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    // A missing blank line makes indexOf return -1 and the sum 3, which the next check rejects.
    const int body_start = received.indexOf("\r\n\r\n") + 4;
    QVERIFY2(body_start > 4, received.constData());
    // The header promises 1000 bytes but only the 9 of "State=Ok\n" follow, which is how a client
    // can tell that the reply was cut off.
    QVERIFY2(received.left(body_start).contains("Content-Length: 1000\r\n"), received.constData());
    QCOMPARE(received.mid(body_start), QByteArray("State=Ok\n"));
    QVERIFY(simulator.stop());
    QVERIFY(!simulator.log().contains("operate"));
}

QTEST_GUILESS_MAIN(TestSimProcess)
#include "test_sim_process.moc"
