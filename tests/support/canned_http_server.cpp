/*
 * Answers HTTP requests from a list of canned answers. Each socket keeps its unfinished bytes in
 * its own "pending" property, while the list, its position and the recorded request lines are
 * shared by all connections, so answers go out in the order requests arrive, whichever socket
 * brings them. A request is recorded and answered before request_arrived() is emitted.
 */
#include "canned_http_server.h"

#include <QTcpSocket>
#include <QTimer>

CannedHttpServer::CannedHttpServer(QObject *parent) : QObject(parent)
{
    // No port is given, so the system picks a free one; host() reads it back.
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read_request(socket); });
        }
    });
}

QString CannedHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
}

void CannedHttpServer::set_answers(const QList<Answer> &new_answers)
{
    answers = new_answers;
    // A new list starts from its first answer, while requests keeps what was recorded before.
    answered = 0;
}

void CannedHttpServer::read_request(QTcpSocket *socket)
{
    // A GET request has no body: it is complete at the empty line.
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    // One read may hold part of a request or several; each complete head is answered and the rest
    // waits for the next readyRead.
    while (true) {
        const int end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const QByteArray head = pending.left(end);
        pending.remove(0, end + 4);
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        requests << QString::fromLatin1(words.value(0) + ' ' + words.value(1));

        // With two answers, the first four requests get numbers 0, 1, 1, 1.
        const Answer answer = answers.isEmpty() ? ok("State=Ok\n") : answers.at(qMin(answered, answers.size() - 1));
        ++answered;
        // Kind::hang matches no branch: the request is recorded and signalled, but nothing is
        // written and the socket stays open.
        if (answer.kind == Kind::reply) {
            QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n"
                                  "Content-Type: text/plain\r\nContent-Length: "
                                  + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
            socket->write(response);
        } else if (answer.kind == Kind::drop) {
            // 1000 bytes are promised and 9 sent, so the client sees the body cut short.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nState=Ok\n");
            socket->flush();
            socket->disconnectFromHost();
        } else if (answer.kind == Kind::flood) {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + answer.body);
            // A wait that fails or passes 5 seconds ends the loop, so a client that stops reading
            // cannot hold it forever.
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
            socket->disconnectFromHost();
        } else if (answer.kind == Kind::trickle) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            // As a child of the socket, the timer stops when the socket is deleted.
            auto *drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(300);
        }
        emit request_arrived();
    }
    socket->setProperty("pending", pending);
}

QByteArray state_body(int level, const char *mode, const QByteArray &extra)
{
    return "State=Ok\nLevel=" + QByteArray::number(level) + "\nTelMode=" + mode + "\n" + extra;
}
