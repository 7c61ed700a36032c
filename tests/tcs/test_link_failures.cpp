#include "link_window_fixture.h"

#include "modal_box_closer.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

class TestLinkFailures : public LinkWindowFixture
{
    Q_OBJECT

private slots:
    void failed_timer_request_polls_again_in_a_minute();
    void failed_request_data();
    void failed_request();
    void failed_poll_shows_not_ok_data();
    void failed_poll_shows_not_ok();
    void trickling_reply_times_out();
    void password_never_shown_data();
    void password_never_shown();
};

// The poll timer is idle while its own request is under way; a failure still
// brings polling back a minute later.
void TestLinkFailures::failed_timer_request_polls_again_in_a_minute()
{
    server->set_answers({{500, QByteArray("oops\n"), Kind::reply}});
    ModalBoxCloser closer;
    closer.arm();
    driver->set_host(server->host());
    QVERIFY(wait_until([&] { return closer.seen; }));
    QVERIFY(!closer.text.contains(QString::fromLatin1(default_password)));
    QVERIFY(wait_until([&] { return get_timer()->isActive(); }));
    QCOMPARE(get_timer()->interval(), 60000);
    QCOMPARE(child<QLabel>("zor_state_lab")->text(), QStringLiteral("Unknown"));
}

void TestLinkFailures::failed_request_data()
{
    QTest::addColumn<int>("http_status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");   // a regular expression
    QTest::newRow("HTTP 500") << 500 << QByteArray("oops\n") << int(Kind::reply)
        << int(QNetworkReply::InternalServerError)
        << "^Error transferring http://127\\.0\\.0\\.1:\\d+/tcs/ctrl/zor_get\\.cgi\\?Pass=\\*\\*\\*\\* - server replied: Status$";
    QTest::newRow("oversize body") << 200 << QByteArray(200 * 1024, 'x') << int(Kind::reply)
        << -1 << "^Reply larger than 65536 bytes$";
    QTest::newRow("dropped connection") << 200 << QByteArray() << int(Kind::drop)
        << int(QNetworkReply::RemoteHostClosedError) << "closed";
    QTest::newRow("no answer") << 200 << QByteArray() << int(Kind::hang)
        << int(QNetworkReply::OperationCanceledError) << "^Operation canceled$";
}

void TestLinkFailures::failed_request()
{
    QFETCH(int, http_status);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QString, text);
    server->set_answers({{http_status, body, Kind(kind)}});
    driver->set_host(server->host());
    // A request the observer asked for while the poll timer waits.
    QVERIFY(get_timer()->isActive());
    ModalBoxCloser closer;
    closer.arm();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    QCOMPARE(closer.title, server->host() + QStringLiteral("HTTP error"));
    QVERIFY2(QRegularExpression(text).match(closer.text).hasMatch(), qPrintable(closer.text));
    QVERIFY(driver->was_shown(closer.text));

    const QString logged = QString::fromLocal8Bit(driver->err());
    const QRegularExpression line(QStringLiteral("ZOR read error (-?\\d+) (.*)\n"));
    const QRegularExpressionMatch match = line.match(logged);
    QVERIFY2(match.hasMatch(), qPrintable(logged));
    if (code >= 0)
        QCOMPARE(match.captured(1).toInt(), code);
    QCOMPARE(match.captured(2), closer.text);
    QCOMPARE(child<QLabel>("zor_state_lab")->text(), QStringLiteral("Unknown"));
    // The poll timer was running: it comes back after a minute.
    QVERIFY(get_timer()->isActive());
    QCOMPARE(get_timer()->interval(), 60000);
    // The failed reply is released: the next request goes out.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped"))});
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_requests(before + 1));
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Stopped"); }));
}

namespace {

QStringList toolkit_messages;
// What the toolkit says, but the offscreen platform's note on the warning box,
// which a desktop does not write.
void collect_message(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        toolkit_messages << message;
}

} // namespace

// However a state request fails, and in whichever order its error, the size
// check and its end arrive, the window shows the link as not Ok.
void TestLinkFailures::failed_poll_shows_not_ok_data()
{
    QTest::addColumn<int>("http_status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("HTTP 500") << 500 << QByteArray("oops\n");
    QTest::newRow("too large, arriving whole") << 200 << QByteArray(70 * 1000, 'x');
    QTest::newRow("far too large") << 200 << QByteArray(16 * 1024 * 1024, 'x');
}

void TestLinkFailures::failed_poll_shows_not_ok()
{
    QFETCH(int, http_status);
    QFETCH(QByteArray, body);
    become_level(4, "Tracking");
    get_timer()->stop();
    server->set_answers({{http_status, body, Kind::reply}});
    ModalBoxCloser closer;
    closer.arm();
    const int err_before = driver->err().size();
    toolkit_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_message);
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    const bool closed = wait_until([&] { return closer.seen && !QApplication::activeModalWidget(); }, 15000);
    qInstallMessageHandler(previous);
    QVERIFY(closed);
    // Standard error holds the program's own line, and the toolkit said nothing.
    const QStringList err_lines = QString::fromLocal8Bit(driver->err().mid(err_before)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(err_lines.size(), 1);
    QVERIFY2(err_lines.first().startsWith(QLatin1String("ZOR read error ")), qPrintable(err_lines.first()));
    QVERIFY2(toolkit_messages.isEmpty(), qPrintable(toolkit_messages.join(QLatin1Char('\n'))));
    auto *label = child<QLabel>("zor_state_lab");
    QCOMPARE(label->text(), QStringLiteral("Unknown"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(QStringLiteral("lightgray")));
    QCOMPARE(child<QLabel>("zor_level_lab")->text(), QStringLiteral("Passwd Level = ? "));
    for (const char *name : {"zor_send_btn", "zor_stop_btn", "zor_slew_btn"})
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
}

// A body that never stops trickling in ends at the request's deadline, and
// the link is free for the next request.
void TestLinkFailures::trickling_reply_times_out()
{
    server->set_answers({{200, QByteArray(), Kind::trickle}});
    driver->set_host(server->host());
    QVERIFY(wait_requests(1));
    QElapsedTimer since;
    since.start();
    ModalBoxCloser closer;
    closer.arm();
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    QVERIFY2(since.elapsed() > durations().request_deadline_ms * 4 / 5, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(closer.text, QStringLiteral("Operation canceled"));
    QCOMPARE(child<QLabel>("zor_state_lab")->text(), QStringLiteral("Unknown"));
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped"))});
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_requests(before + 1));
    QVERIFY(wait_until([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Stopped"); }));
}

void TestLinkFailures::password_never_shown_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("http_status");
    const QStringList passwords = {
        QStringLiteral("my pass&1"), QStringLiteral("my pass%1"), QStringLiteral("p&=+%#?/ w\u00e9"),
        QStringLiteral("=%41 x"), QStringLiteral("ab%41 cd"),
        // Every printable character, with blanks inside.
        QStringLiteral("!\"#$% &'()*+,"), QStringLiteral("-./0123 456789"), QStringLiteral(":;<=>?@ ABCDEF"),
        QStringLiteral("GHIJKLM NOPQRSTU"), QStringLiteral("VWXYZ[\\ ]^_`ab"), QStringLiteral("cdefghi jklmnop"),
        QStringLiteral("qrstuv wxyz{|}~"), QStringLiteral("\u0436\u0451\u20ac \U0001F52D\u00df")};
    // Rows are numbered: their names reach the test's own output.
    for (int i = 0; i < passwords.size(); ++i) {
        QTest::addRow("password %d, HTTP 404", i) << passwords.at(i) << 404;
        QTest::addRow("password %d, HTTP 500", i) << passwords.at(i) << 500;
    }
}

// The HTTP error quotes the request URL; the password shows nowhere, in no form.
void TestLinkFailures::password_never_shown()
{
    QFETCH(QString, password);
    QFETCH(int, http_status);
    server->set_answers({{http_status, QByteArray("no\n"), Kind::reply}});
    driver->set_host(server->host());
    get_timer()->stop();
    child<QLineEdit>("zor_passwd_edt")->setText(password);
    ModalBoxCloser closer;
    closer.arm();
    QTest::mouseClick(child<QPushButton>("zor_passwd_set_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return closer.seen; }));
    QCOMPARE(server->requests.size(), 1);
    // Sent exactly as typed: the web service decodes the very same text.
    const QString request = server->requests.first();
    const QUrlQuery sent(request.mid(request.indexOf(QLatin1Char('?')) + 1));
    QCOMPARE(sent.queryItemValue(QStringLiteral("Pass"), QUrl::FullyDecoded), password);
    const QString shown = QStringLiteral("^Error transferring http://127\\.0\\.0\\.1:\\d+/tcs/ctrl/zor_get\\.cgi"
                                         "\\?Pass=\\*\\*\\*\\* - server replied: Status$");
    QVERIFY2(QRegularExpression(shown).match(closer.text).hasMatch(), qPrintable(closer.text));
    const QString logged = QString::fromLocal8Bit(driver->err());
    QVERIFY2(logged.contains(QStringLiteral(" ") + closer.text + QStringLiteral("\n")), qPrintable(logged));
    QVERIFY(driver->was_shown(closer.text));
    // Nor any piece of it, as it is or encoded, wherever it could show.
    QStringList pieces = password.split(QLatin1Char(' '));
    pieces << password << QString::fromLatin1(QUrl::toPercentEncoding(password));
    QStringList messages;
    for (const auto &shown : driver->shown_messages())
        messages << shown.text;
    for (const QString &output : {closer.text, logged, messages.join(QLatin1Char('\n')), QString::fromLocal8Bit(driver->out())}) {
        for (const QString &piece : qAsConst(pieces)) {
            if (piece.size() >= 4)
                QVERIFY2(!output.contains(piece), qPrintable(piece + QStringLiteral(" in ") + output));
        }
    }
}

QTEST_MAIN(TestLinkFailures)
#include "test_link_failures.moc"
