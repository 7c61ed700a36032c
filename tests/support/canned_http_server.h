#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// The body of a good state reply: its level and mode, then any more lines.
QByteArray state_body(int level, const char *mode, const QByteArray &extra = QByteArray());

// An HTTP server on 127.0.0.1 that answers each request with the next
// canned answer (the last one repeats) and records the request lines.
class CannedHttpServer : public QObject
{
    Q_OBJECT

public:
    // trickle: a body promised whole but sent one byte every 300 ms.
    // flood: the body without a length, ended by closing the connection, and
    // written in one go while this thread waits, as on a machine too busy to
    // take the reply's pieces as they come.
    enum class Kind { reply, hang, drop, trickle, flood };
    struct Answer
    {
        int status = 200;
        QByteArray body;
        Kind kind = Kind::reply;
    };

    explicit CannedHttpServer(QObject *parent = nullptr);

    QString host() const;   // "127.0.0.1:port"
    void set_answers(const QList<Answer> &answers);
    static Answer ok(const QByteArray &body) { return {200, body, Kind::reply}; }

    QStringList requests;   // "GET /path?query", in arrival order

signals:
    void request_arrived();

private:
    void read_request(QTcpSocket *socket);

    QTcpServer server;
    QList<Answer> answers;
    int answered = 0;
};
