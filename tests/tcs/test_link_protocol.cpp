/*
 * Checks, with no window and no server, the rules for talking to the telescope's web service:
 * which hosts are accepted, how request URLs are built, how the password is masked, how replies
 * are read, and what follows from them for polling, colours and access. Most tests come in pairs:
 * a _data() function fills a table of named rows, and the function of the same name runs once per
 * row and compares the result of a plain function call. The tests share no state except the list
 * of toolkit messages, which one test clears and fills for itself.
 */
#include "tcs/link_reply.h"
#include "tcs/link_request.h"
#include "tcs/mode_policy.h"
#include "tcs/password_mask.h"
#include "base/diagnostics.h"

#include <QColor>
#include <QtTest>

using FaultType = int;

// Qt Test finds the tests through the private slots, so a new one has to be declared here to run.
// A slot whose name ends in _data is not a test of its own: it is called first to fill the table
// for its namesake. QFETCH looks a column up by the variable's name and type, so both must agree
// with the addColumn() call.
class TestLinkProtocol : public QObject
{
    Q_OBJECT

private slots:
    void web_host_data();
    void web_host();
    void state_url_data();
    void state_url();
    void target_command_query_data();
    void target_command_query();
    void stop_command_query();
    void masking_data();
    void masking();
    void masking_random_passwords();
    void masking_writes_nothing();
    void reply_line_ends_data();
    void reply_line_ends();
    void state_reply_values_data();
    void state_reply_values();
    void state_reply_levels_data();
    void state_reply_levels();
    void state_reply_other_keys();
    void poll_interval_data();
    void poll_interval();
    void level_table_data();
    void level_table();
    void mode_table_data();
    void mode_table();
    void moving_data();
    void moving();
    void control_characters_escaped_data();
    void control_characters_escaped();
};

// A valid entry is a bare host with an optional port. Anything that would move the borders between
// the parts of the URL is refused: "host?Pass=x" would begin the query too early, and
// "user:pw@host" would turn the text before the "@" into credentials.
void TestLinkProtocol::web_host_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("valid");
    QTest::newRow("name") << "tcs-web" << true;
    QTest::newRow("name and port") << "tcs-web.local:8080" << true;
    QTest::newRow("address and port") << "127.0.0.1:18471" << true;
    QTest::newRow("bracketed IPv6") << "[::1]:80" << true;
    QTest::newRow("one character") << "a" << true;
    QTest::newRow("path") << "evil/x" << false;
    QTest::newRow("query") << "host?Pass=x" << false;
    QTest::newRow("fragment") << "host#x" << false;
    QTest::newRow("credentials") << "user:pw@host" << false;
    QTest::newRow("blank inside") << "tcs web" << false;
    QTest::newRow("percent escape") << "host%2Fx" << false;
    QTest::newRow("port not a number") << "host:http" << false;
    QTest::newRow("empty") << "" << false;
    // Ports run from 1 to 65535, so 65535 passes while 0 and 99999 fail although they are numbers.
    QTest::newRow("port beyond 65535") << "tcs-web:99999" << false;
    QTest::newRow("port 0") << "tcs-web:0" << false;
    QTest::newRow("highest port") << "tcs-web:65535" << true;
    QTest::newRow("no IPv6 address") << "[1]" << false;
    QTest::newRow("too many colons") << "[::::]" << false;
    QTest::newRow("IPv4 in brackets") << "[127.0.0.1]" << false;
    QTest::newRow("mapped IPv4 in IPv6") << "[::ffff:127.0.0.1]:8080" << true;
    QTest::newRow("empty label") << "a..b" << false;
    QTest::newRow("hyphen alone") << "-" << false;
    QTest::newRow("label ending in a hyphen") << "tcs-.local" << false;
    // A DNS label may have at most 63 characters; these two rows stand on either side of that
    // limit.
    QTest::newRow("label of 64 characters") << QString(64, QLatin1Char('a')) << false;
    QTest::newRow("label of 63 characters") << QString(63, QLatin1Char('a')) << true;
    QTest::newRow("underscore") << "tcs_web" << false;
    // In a regular expression "$" also matches just before a final line feed, so a pattern that
    // relied on it would let these two hosts through.
    QTest::newRow("final line feed") << "localhost\n" << false;
    QTest::newRow("port then line feed") << "localhost:80\n" << false;
    QTest::newRow("upper case") << "TCS-Web:8080" << true;
}

void TestLinkProtocol::web_host()
{
    QFETCH(QString, host);
    QFETCH(bool, valid);
    QCOMPARE(is_valid_web_host(host), valid);
}

// The Pass item appears from two characters on. With "a" or an empty password the URL ends at the
// script's name, without even a "?".
void TestLinkProtocol::state_url_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("url");
    QTest::newRow("password sent") << "abc" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi?Pass=abc");
    QTest::newRow("two characters sent") << "ab" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi?Pass=ab");
    QTest::newRow("one character counts as none") << "a" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi");
    // What the observer typed arrives: "%41" is no escaped "A".
    QTest::newRow("percent sign") << "ab%41" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi?Pass=ab%2541");
    QTest::newRow("percent sign alone") << "a%" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi?Pass=a%25");
    QTest::newRow("empty") << "" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi");
    // Left plain, "a&b=c d" would reach the service as Pass=a and a second item named b. The blank
    // is written as %20, not as "+".
    QTest::newRow("delimiters encoded") << "a&b=c d" << QByteArray("http://h:81/tcs/ctrl/zor_get.cgi?Pass=a%26b%3Dc%20d");
}

void TestLinkProtocol::state_url()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, url);
    // The encoded bytes are compared because toString() shows some escapes decoded, which could
    // hide a wrongly encoded character.
    QCOMPARE(link_request_url(QStringLiteral("h:81"), zor_get_script, state_query_items(password)).toEncoded(), url);
}

// The first seven columns are the form's fields as typed. R.A., Decl. and the password are
// required, and a bad one refuses the whole command. Epoch, name and offsets are optional: an
// unusable one is left out and the command is still accepted.
void TestLinkProtocol::target_command_query_data()
{
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("off_a");
    QTest::addColumn<QString>("off_z");
    QTest::addColumn<QString>("password");
    // The fault is carried as a plain integer, so the enumeration needs no registration with Qt's
    // meta-type system to serve as a column.
    QTest::addColumn<FaultType>("fault");
    QTest::addColumn<QString>("result");   // query of a sent command, or the refused text
    const FaultType none = FaultType(ZOR_form_fault::none);
    const FaultType bad_ra = FaultType(ZOR_form_fault::bad_ra);
    const FaultType bad_dec = FaultType(ZOR_form_fault::bad_dec);
    // Accepted commands end in the same two items, so each row spells out only what comes before
    // them.
    const QString tail = QStringLiteral("Mess=from%20ZOR_Obj_List&Cmd=Slew");
    QTest::newRow("everything usable")
        << "12:30:00" << "+05:30:00" << "2000.0" << "M 31" << "1.5" << "-3" << "pwd" << none
        << "Pass=pwd&RA=12:30:00&Dec=+05:30:00&Epoch=2000.0&Name=M%2031&offA=1.5&offZ=-3&" + tail;
    // Blanks at the ends go and runs inside shrink to one: "  Vega   star " becomes "Vega star"
    // and is sent as Vega%20star. The password loses its outer blanks too, so " p w " is sent as
    // p%20w.
    QTest::newRow("fields simplified")
        << " 1:2:3.45 " << " -05:30:00 " << " 2000 " << "  Vega   star " << "0" << "0" << " p w " << none
        << "Pass=p%20w&RA=1:2:3.45&Dec=-05:30:00&Epoch=2000&Name=Vega%20star&" + tail;
    // The lower epoch limit is inclusive: 1950 is sent, while 1949.9 two rows below is not.
    QTest::newRow("epoch 1950 sent") << "1:2:3" << "+5:0:0" << "1950" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+5:0:0&Epoch=1950&" + tail;
    QTest::newRow("epoch 2099 left out") << "1:2:3" << "45:00:00.5" << "2099" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=45:00:00.5&" + tail;
    QTest::newRow("epoch 1949.9 left out") << "1:2:3" << "+1:2:3" << "1949.9" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    // "2e3" reads as the number 2000, which lies inside the limits, so it is the length of the
    // text that keeps it out.
    QTest::newRow("epoch of three characters left out") << "1:2:3" << "+1:2:3" << "2e3" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    QTest::newRow("epoch not a number left out") << "1:2:3" << "+1:2:3" << "J2000" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    QTest::newRow("name of blanks left out") << "1:2:3" << "+1:2:3" << "" << "   " << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    // The offsets travel as a pair. At 0.05 and 0 neither is large enough and both are dropped; in
    // the next row 0.06 is enough to send both, the zero included.
    QTest::newRow("offsets 0.05 and 0 left out") << "1:2:3" << "+1:2:3" << "" << "" << "0.05" << "0" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    QTest::newRow("offsets 0.06 and 0 both sent") << "1:2:3" << "+1:2:3" << "" << "" << "0.06" << "0" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&offA=0.06&offZ=0&" + tail;
    // The size counts, not the sign: -0.1 passes the limit and brings the zero A offset along.
    QTest::newRow("offset Z only, above the limit") << "1:2:3" << "+1:2:3" << "" << "" << "0" << "-0.1" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&offA=0&offZ=-0.1&" + tail;
    // Both offsets must be readable numbers. Here A is 5, well above the limit, yet the missing Z
    // drops the pair instead of being taken as 0.
    QTest::newRow("empty Z offset leaves both out") << "1:2:3" << "+1:2:3" << "" << "" << "5" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    QTest::newRow("offset not a number leaves both out") << "1:2:3" << "+1:2:3" << "" << "" << "5" << "x" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&" + tail;
    QTest::newRow("sign runs allowed in Decl.") << "1:2:3" << "+-7:00:00" << "" << "" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+-7:00:00&" + tail;
    QTest::newRow("name with delimiters") << "1:2:3" << "+1:2:3" << "" << "a&b=c#d" << "" << "" << "pw" << none
        << "Pass=pw&RA=1:2:3&Dec=+1:2:3&Name=a%26b%3Dc%23d&" + tail;
    QTest::newRow("R.A. of two fields") << "12:30" << "+1:2:3" << "" << "" << "" << "" << "pw" << bad_ra << "12:30";
    QTest::newRow("R.A. with a sign") << "-12:30:00" << "+1:2:3" << "" << "" << "" << "" << "pw" << bad_ra << "-12:30:00";
    QTest::newRow("R.A. with letters") << "12h30m00s" << "+1:2:3" << "" << "" << "" << "" << "pw" << bad_ra << "12h30m00s";
    QTest::newRow("R.A. empty") << "" << "+1:2:3" << "" << "" << "" << "" << "pw" << bad_ra << "";
    // R.A. is checked before Decl., so with both wrong the fault is bad_ra and the refused text is
    // "1", not "2".
    QTest::newRow("both wrong: R.A. reported") << "1" << "2" << "" << "" << "" << "" << "pw" << bad_ra << "1";
    QTest::newRow("Decl. of two fields") << "1:2:3" << "45:30" << "" << "" << "" << "" << "pw" << bad_dec << "45:30";
    // The refused text is the field after its blanks are removed: " 45:30:00x " comes back as
    // "45:30:00x".
    QTest::newRow("Decl. trailing garbage") << "1:2:3" << " 45:30:00x " << "" << "" << "" << "" << "pw" << bad_dec << "45:30:00x";
    // Three blanks shrink to nothing, so this counts as an empty password even though something
    // was typed.
    QTest::newRow("password of blanks") << "1:2:3" << "+1:2:3" << "" << "" << "" << "" << "   "
        << FaultType(ZOR_form_fault::empty_password) << "";
}

void TestLinkProtocol::target_command_query()
{
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, epoch);
    QFETCH(QString, name);
    QFETCH(QString, off_a);
    QFETCH(QString, off_z);
    QFETCH(QString, password);
    QFETCH(FaultType, fault);
    QFETCH(QString, result);
    // The values are matched to the members by position, password first. All of them are strings
    // here, so the compiler would not notice two that were swapped.
    const ZOR_command_form form{password, ra, dec, epoch, name, off_a, off_z};
    const ZOR_command_request request = target_command(form, QStringLiteral("Slew"));
    QCOMPARE(FaultType(request.fault), fault);
    // A refused request must carry no items, so that there is nothing to build a command from. For
    // these rows the result column holds the refused text, and the test ends before a URL is made.
    if (request.fault != ZOR_form_fault::none) {
        QVERIFY(request.items.isEmpty());
        QCOMPARE(request.refused_text, result);
        return;
    }
    const QUrl url = link_request_url(QStringLiteral("h"), zor_send_script, request.items);
    // Comparing the whole URL also fixes the order of the items: Pass, RA, Dec, Epoch, Name, offA,
    // offZ, Mess, Cmd.
    QCOMPARE(QString::fromLatin1(url.toEncoded()), QStringLiteral("http://h/tcs/ctrl/zor_send.cgi?") + result);
}

void TestLinkProtocol::stop_command_query()
{
    // Stopping needs only the password and the command; unlike a target command it carries no Mess
    // item.
    const QUrl url = link_request_url(QStringLiteral("10.0.0.1:8080"), zor_send_script,
                                      stop_command_items(QStringLiteral("secret")));
    QCOMPARE(url.toEncoded(), QByteArray("http://10.0.0.1:8080/tcs/ctrl/zor_send.cgi?Pass=secret&Cmd=Stop"));
}

// Two things are masked: the value of a Pass item, and the password itself wherever else it
// stands. The text around them has to come back unchanged.
void TestLinkProtocol::masking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("masked");
    QTest::newRow("HTTP error text")
        << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass=obs - server replied: Internal Server Error"
        << "obs" << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass=**** - server replied: Internal Server Error";
    // The toolkit's own form of the URL: a blank plain, "&" encoded.
    QTest::newRow("blank and ampersand as the toolkit quotes them")
        << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass=my pass%261 - server replied: Not Found"
        << "my pass&1" << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass=**** - server replied: Not Found";
    // The "%" of "=%41 x" is encoded as %25, so the item reads "Pass=" followed by "=%2541 x".
    // Masking from the last equals sign happens to work here, but stopping at the first blank
    // would leave the final "x" in view.
    QTest::newRow("starting with =%")
        << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass==%2541 x - server replied: Not Found"
        << "=%41 x" << "Error transferring http://h/tcs/ctrl/zor_get.cgi?Pass=**** - server replied: Not Found";
    // The mask must end where the password ends: the Cmd item behind it is kept.
    QTest::newRow("item in the middle") << "x?Pass=abc&Cmd=Stop" << "abc" << "x?Pass=****&Cmd=Stop";
    QTest::newRow("password with a blank") << "x?Pass=a b&Cmd=Stop" << "a b" << "x?Pass=****&Cmd=Stop";
    // The text quotes the encoded form, which does not contain "a b&c" as typed, so a search for
    // the typed password alone would miss it.
    QTest::newRow("encoded password") << "x?Pass=a%20b%26c" << "a b&c" << "x?Pass=****";
    // With no Pass item in the text, the password is found by its own characters; the ordinary
    // word "password" stays.
    QTest::newRow("password elsewhere in the text") << "bad password topsecret" << "topsecret" << "bad password ****";
    // The URL holds "new2" while the text quotes "old1". The item is masked by its name, whatever
    // its value.
    QTest::newRow("an older password's item") << "x?Pass=old1" << "new2" << "x?Pass=****";
    QTest::newRow("nothing to mask") << "Connection refused" << "abc" << "Connection refused";
}

void TestLinkProtocol::masking()
{
    QFETCH(QString, text);
    QFETCH(QString, password);
    QFETCH(QString, masked);
    // mask_password() takes no password of its own: it has the text and the request URL, which
    // carries the password.
    const QUrl url = link_request_url(QStringLiteral("h"), zor_get_script, state_query_items(password));
    QCOMPARE(mask_password(text, url), masked);
}

// Whatever the password and whichever form of the URL a text quotes, the text
// reads as if the password had been "****".
void TestLinkProtocol::masking_random_passwords()
{
    const QString characters = QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u00e9\u00df\u0436\u20ac\U0001F52D");
    // The last character lies beyond 16 bits and takes two QChars. Picking from code points
    // instead of from the string keeps the two halves together.
    const QVector<uint> code_points = characters.toUcs4();
    // The fixed seed gives the same passwords in every run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    for (int round = 0; round < 2000; ++round) {
        QString password;
        // bounded(14) gives 0 to 13, so passwords have 2 to 15 characters. Two is the shortest
        // length at which the Pass item is sent at all.
        const int length = 2 + random.bounded(14);
        for (int i = 0; i < length; ++i) {
            const uint code_point = code_points.at(random.bounded(code_points.size()));
            password += QString::fromUcs4(&code_point, 1);
        }
        const QString expected = QStringLiteral("Error transferring http://h:81/tcs/ctrl/zor_get.cgi?Pass=****"
                                                " - server replied: Not Found");
        // A short password that happens to stand in the text is masked there too.
        if (expected.contains(password))
            continue;
        const QUrl url = link_request_url(QStringLiteral("h:81"), zor_get_script, state_query_items(password));
        // These calls can differ in which characters they leave escaped: a blank is plain in the
        // toString() form and %20 in the encoded one. Masking has to recognise the password in
        // each result.
        const QStringList quoted = {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString(),
                                    url.toString(QUrl::FullyDecoded), QString::fromLatin1(url.toEncoded())};
        for (const QString &form : quoted) {
            // Only the URL between these fixed parts varies, so one expected text serves every
            // form. It also shows that masking takes nothing from the words after the URL.
            const QString masked = mask_password(QStringLiteral("Error transferring ") + form
                                                     + QStringLiteral(" - server replied: Not Found"),
                                                 url);
            QCOMPARE(masked, expected);
        }
    }
}

namespace {

// Qt's message handler is a plain function pointer and cannot carry data of its own, so the
// messages are gathered in a variable outside the test.
QStringList toolkit_messages;
void collect_message(QtMsgType, const QMessageLogContext &, const QString &message)
{
    toolkit_messages << message;
}

} // namespace

// Masking is quiet: the toolkit has nothing to say about the URLs it builds.
void TestLinkProtocol::masking_writes_nothing()
{
    // The URL is built before the handler is installed, so what gets collected comes from writing
    // the URL out and masking it.
    const QUrl url = link_request_url(QStringLiteral("h:81"), zor_get_script, state_query_items(QStringLiteral("secret")));
    toolkit_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_message);
    const QString masked = mask_password(QStringLiteral("Error transferring ") + url.toString(), url);
    // The old handler goes back before the checks: a failing check returns from the function at
    // once and would leave the collecting handler installed, swallowing later messages.
    qInstallMessageHandler(previous);
    QVERIFY2(toolkit_messages.isEmpty(), qPrintable(toolkit_messages.join(QLatin1Char('\n'))));
    QCOMPARE(masked, QStringLiteral("Error transferring http://h:81/tcs/ctrl/zor_get.cgi?Pass=****"));
}

// A line feed ends a line rather than separating two, so "a=1\nb=2\n" gives two lines and no empty
// third one. An empty body gives no lines, while a lone line feed at the start does give an empty
// line.
void TestLinkProtocol::reply_line_ends_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("LF") << QByteArray("a=1\nb=2\n") << QList<QByteArray>{"a=1", "b=2"};
    QTest::newRow("CR LF") << QByteArray("a=1\r\nb=2\r\n") << QList<QByteArray>{"a=1", "b=2"};
    QTest::newRow("last line without line feed") << QByteArray("a=1\nState=Ok") << QList<QByteArray>{"a=1", "State=Ok"};
    QTest::newRow("empty line kept") << QByteArray("\nx\n") << QList<QByteArray>{"", "x"};
    // A carriage return is dropped only as part of a CR LF line end; inside a line it is kept.
    QTest::newRow("lone CR is data") << QByteArray("a\rb\n") << QList<QByteArray>{"a\rb"};
    QTest::newRow("empty body") << QByteArray() << QList<QByteArray>{};
}

void TestLinkProtocol::reply_line_ends()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(reply_lines(body), lines);
}

// Stime is turned into seconds by a factor of 3600 and brought into one day: 6.5 gives 23400, and
// 25.5 gives 91800, less 86400, which is 5400. A value just below 24 must stay as it is and not be
// rounded to 0.
void TestLinkProtocol::state_reply_values_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("first_line");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("sidereal");   // -1: not in the reply
    QTest::newRow("ordinary") << QByteArray("State=Ok\nTelMode=Tracking\nStime=6.5\n") << true << "State=Ok" << "Tracking" << 23400.0;
    QTest::newRow("Stime beyond a day") << QByteArray("State=Ok\nStime=25.5\n") << true << "State=Ok" << "" << 5400.0;
    QTest::newRow("Stime just below a day") << QByteArray("State=Ok\nStime=23.999\n") << true << "State=Ok" << "" << 86396.4;
    QTest::newRow("last line without line feed is read whole") << QByteArray("TelMode=Stopped\nState=Ok") << true << "TelMode=Stopped" << "Stopped" << -1.0;
    QTest::newRow("CR LF line ends") << QByteArray("State=Ok\r\nTelMode=Pointing\r\n") << true << "State=Ok" << "Pointing" << -1.0;
    // Blanks in front of a key are not removed, so neither line is recognised and both values stay
    // unset. The next row shows that blanks at the end do no harm.
    QTest::newRow("State and TelMode lines trimmed") << QByteArray("  State=Ok \n TelMode=Manual  \n") << false << "  State=Ok " << "" << -1.0;
    QTest::newRow("trimmed at the end only") << QByteArray("State=Ok \nTelMode=Manual  \n") << true << "State=Ok " << "Manual" << -1.0;
    QTest::newRow("blank after the equals sign") << QByteArray("State= Ok\n") << false << "State= Ok" << "" << -1.0;
    // The last State line decides state_ok, while first_line keeps the first one.
    QTest::newRow("a later State line overrides") << QByteArray("State=Ok\nState=Busy\n") << false << "State=Ok" << "" << -1.0;
    QTest::newRow("error text from the service") << QByteArray("Wrong password\n") << false << "Wrong password" << "" << -1.0;
    // With no line to quote, first_line is set to "State=Err".
    QTest::newRow("empty body") << QByteArray() << false << "State=Err" << "" << -1.0;
    QTest::newRow("UTF-8 first line") << QByteArray("\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0\n") << false << QString::fromUtf8("\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0") << "" << -1.0;
}

void TestLinkProtocol::state_reply_values()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, first_line);
    QFETCH(QString, mode);
    QFETCH(double, sidereal);
    const ZOR_state_reply reply = parse_state_reply(body);
    QCOMPARE(reply.state_ok, ok);
    QCOMPARE(reply.first_line, first_line);
    // An absent mode is compared as an empty string, which is how the table writes it.
    QCOMPARE(reply.tel_mode.value_or(QString()), mode);
    if (sidereal < 0)
        QVERIFY(!reply.sidereal_time);
    else
        QVERIFY2(qAbs(*reply.sidereal_time - sidereal) < 1e-6, qPrintable(QString::number(*reply.sidereal_time)));
}

// Levels are held between 1 and 4. Text that is no number counts as 0 and is raised to 1, the
// lowest level, so a garbled reply grants nothing more.
void TestLinkProtocol::state_reply_levels_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("level 3") << QByteArray("Level=3\n") << QList<int>{3};
    QTest::newRow("0 gives 1") << QByteArray("Level=0\n") << QList<int>{1};
    QTest::newRow("empty gives 1") << QByteArray("Level=\n") << QList<int>{1};
    QTest::newRow("no equals sign gives 1") << QByteArray("Level\n") << QList<int>{1};
    QTest::newRow("not a number gives 1") << QByteArray("Level=high\n") << QList<int>{1};
    QTest::newRow("7 gives 4") << QByteArray("Level=7\n") << QList<int>{4};
    QTest::newRow("negative gives 1") << QByteArray("Level=-2\n") << QList<int>{1};
    // Each Level line adds an entry, in order, instead of replacing the one before.
    QTest::newRow("every line in order") << QByteArray("Level=2\nLevel=4\n") << QList<int>{2, 4};
    // A reply without a Level line gives an empty list, which is different from a reported level
    // of 1.
    QTest::newRow("none") << QByteArray("State=Ok\n") << QList<int>{};
}

void TestLinkProtocol::state_reply_levels()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, levels);
    QCOMPARE(parse_state_reply(body).levels, levels);
}

void TestLinkProtocol::state_reply_other_keys()
{
    // PA, P2, Alpha and Zeta share letters with real keys and must change nothing. If keys were
    // matched by their first letter alone, Alpha=3 would replace the A value of 10.5.
    const ZOR_state_reply reply = parse_state_reply(
        "State=Ok\nA=10.5\nZ=45\nVA=12.25\nVZ=-3\noffA=1.5\noffZ=-2\nra2000=12:34:56.7\n"
        "dec2000=-05:30:00\nPA=1\nP2=2\nAlpha=3\nZeta=4\nVA=x\n");
    // A and Z are stored multiplied by 3600, so 10.5 becomes 37800; the remaining numbers are kept
    // as sent.
    QCOMPARE(*reply.a_arcsec, 10.5 * 3600);
    QCOMPARE(*reply.z_arcsec, 45.0 * 3600);
    QCOMPARE(*reply.va, 0.0);   // the later, unreadable value wins and counts as 0
    QCOMPARE(*reply.vz, -3.0);
    QCOMPARE(*reply.off_a, 1.5);
    QCOMPARE(*reply.off_z, -2.0);
    QCOMPARE(*reply.ra2000, QStringLiteral("12:34:56.7"));
    QCOMPARE(*reply.dec2000, QStringLiteral("-05:30:00"));
    QVERIFY(reply.state_ok);

    // Keys that do not appear leave their values unset rather than 0, so "not reported" stays
    // distinct from a reported zero. Only unreadable text, like the VA=x above, turns into 0.
    const ZOR_state_reply empty = parse_state_reply("State=Ok\n");
    QVERIFY(!empty.a_arcsec && !empty.z_arcsec && !empty.va && !empty.vz && !empty.off_a && !empty.off_z);
    QVERIFY(!empty.ra2000 && !empty.dec2000 && !empty.tel_mode && !empty.sidereal_time);
}

// The interval in milliseconds grows by 200 per reply until it passes the ceiling of its mode,
// then drops back. For Pointing, 2900 + 200 = 3100 is past 3000 and gives 2000. Reaching the
// ceiling exactly is still allowed: 29800 becomes 30000 when stopped, and only 29900 falls back to
// 20000.
void TestLinkProtocol::poll_interval_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("va");
    QTest::addColumn<int>("next");
    QTest::newRow("stopped grows by 200") << 20000 << "Stopped" << "Stopped" << true << 0.0 << 20200;
    QTest::newRow("stopped at the ceiling") << 29800 << "Stopped" << "Stopped" << true << 0.0 << 30000;
    QTest::newRow("stopped past the ceiling") << 29900 << "Stopped" << "Stopped" << true << 0.0 << 20000;
    QTest::newRow("tracking past 10000") << 9900 << "Tracking" << "Tracking" << true << 0.0 << 5000;
    QTest::newRow("tracking at 10000") << 9800 << "Tracking" << "Tracking" << true << 0.0 << 10000;
    QTest::newRow("correction past 10000") << 9900 << "Correction" << "Correction" << true << 0.0 << 5000;
    QTest::newRow("pointing past 3000") << 2900 << "Pointing" << "Pointing" << true << 0.0 << 2000;
    QTest::newRow("seeking at 3000") << 2800 << "Seeking" << "Seeking" << true << 0.0 << 3000;
    // In Manual and Testing the ceiling depends on the speed. At 0.2 the interval 5100 is past
    // 5000 and drops to 2000; at 0.1 in the next row the telescope counts as still and 5100
    // stands.
    QTest::newRow("manual, moving, past 5000") << 4900 << "Manual" << "Manual" << true << 0.2 << 2000;
    QTest::newRow("testing, still, past 5000") << 4900 << "Testing" << "Testing" << true << 0.1 << 5100;
    // Two different modes set the interval straight to 1000, whatever it was before, so that
    // polling is quick after a change.
    QTest::newRow("mode change brings 1000") << 20000 << "Pointing" << "Stopped" << true << 0.0 << 1000;
    QTest::newRow("below 1000 raised") << 600 << "Pointing" << "Pointing" << true << 0.0 << 1000;
    // 600 + 200 = 800 is kept here: when the reply is not Ok, neither the differing modes nor the
    // lower limit of 1000 applies. The row above starts from the same 600 and is raised to 1000.
    QTest::newRow("not Ok keeps the change") << 600 << "Pointing" << "Stopped" << false << 0.0 << 800;
    QTest::newRow("unknown mode grows") << 1000 << "Parked" << "Parked" << true << 0.0 << 1200;
}

void TestLinkProtocol::poll_interval()
{
    QFETCH(int, interval);
    QFETCH(QString, mode);
    QFETCH(QString, shown);
    QFETCH(bool, ok);
    QFETCH(double, va);
    QFETCH(int, next);
    QCOMPARE(adapted_poll_interval(interval, mode, shown, ok, va, 0), next);
    // The zenith-distance speed counts like the azimuth speed.
    QCOMPARE(adapted_poll_interval(interval, mode, shown, ok, 0, va), next);
}

// Sending opens at level 2, but stopping and slewing need level 4. Level 0, for none reported,
// gives no access, the same as level 1.
void TestLinkProtocol::level_table_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("stop_and_slew");
    QTest::newRow("none reported") << 0 << false << false;
    QTest::newRow("1") << 1 << false << false;
    QTest::newRow("2") << 2 << true << false;
    QTest::newRow("3") << 3 << true << false;
    QTest::newRow("4") << 4 << true << true;
}

void TestLinkProtocol::level_table()
{
    QFETCH(int, level);
    QFETCH(bool, send);
    QFETCH(bool, stop_and_slew);
    const ZOR_command_access access = command_access(level);
    QCOMPARE(access.send, send);
    QCOMPARE(access.stop_and_slew, stop_and_slew);
}

// Two empty columns mark a mode for which no colours are returned. The lookup is exact, so
// "tracking" finds nothing although "Tracking" is in the table.
void TestLinkProtocol::mode_table_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::newRow("Stopped") << "Stopped" << "Blue" << "Yellow";
    QTest::newRow("Stopping") << "Stopping" << "Red" << "Yellow";
    QTest::newRow("Pointing") << "Pointing" << "Yellow" << "Blue";
    QTest::newRow("Waiting") << "Waiting" << "Blue" << "White";
    QTest::newRow("Seeking") << "Seeking" << "Blue" << "LightCyan";
    QTest::newRow("Tracking") << "Tracking" << "Blue" << "LightGreen";
    QTest::newRow("Correction") << "Correction" << "Red" << "LightCyan";
    QTest::newRow("Testing") << "Testing" << "Yellow" << "Black";
    QTest::newRow("Manual") << "Manual" << "Yellow" << "Red";
    QTest::newRow("Off") << "Off" << "Blue" << "Red";
    QTest::newRow("not in the table") << "Parked" << "" << "";
    QTest::newRow("case matters") << "tracking" << "" << "";
}

void TestLinkProtocol::mode_table()
{
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QString, background);
    const std::optional<ZOR_mode_colors> colors = mode_colors(mode);
    QCOMPARE(bool(colors), !text.isEmpty());
    if (colors) {
        QCOMPARE(colors->text, text);
        QCOMPARE(colors->background, background);
        // The colours are names that QColor has to look up; a misspelt name would give an invalid
        // colour without any other sign.
        QVERIFY(QColor(colors->text).isValid());
        QVERIFY(QColor(colors->background).isValid());
    }
}

// The size of either speed must be above 10, not equal to it, and Stopped and Off rule out
// movement at any speed. This limit is separate from the one for polling, where 0.2 already counts
// as moving.
void TestLinkProtocol::moving_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("va");
    QTest::addColumn<double>("vz");
    QTest::addColumn<bool>("moving");
    QTest::newRow("exactly 10 is not moving") << "Pointing" << 10.0 << 0.0 << false;
    QTest::newRow("10.01 is moving") << "Pointing" << 10.01 << 0.0 << true;
    QTest::newRow("negative Z speed") << "Tracking" << 0.0 << -15.0 << true;
    QTest::newRow("stopped never moves") << "Stopped" << 100.0 << 100.0 << false;
    QTest::newRow("off never moves") << "Off" << 100.0 << 0.0 << false;
    QTest::newRow("unknown mode can move") << "Unknown" << 11.0 << 0.0 << true;
}

void TestLinkProtocol::moving()
{
    QFETCH(QString, mode);
    QFETCH(double, va);
    QFETCH(double, vz);
    QFETCH(bool, moving);
    QCOMPARE(telescope_moving(mode, va, vz), moving);
}

// Reply text written to the terminal or shown: no control character gets
// through, everything else stays as it came.
void TestLinkProtocol::control_characters_escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "State=Ok Telescope tracks" << "State=Ok Telescope tracks";
    // The tab is the control character that passes unchanged.
    QTest::newRow("tab and non-Latin kept") << QString::fromUtf8("a\tб ★") << QString::fromUtf8("a\tб ★");
    // The escape character becomes the four visible characters \x1b. The rest of the sequence
    // stays as ordinary text, which a terminal then prints instead of obeying.
    QTest::newRow("terminal title") << "\x1b]0;owned\x07State" << "\\x1b]0;owned\\x07State";
    QTest::newRow("clear screen, colours") << "\x1b[2J\x1b[31mred" << "\\x1b[2J\\x1b[31mred";
    QTest::newRow("line ends inside") << "one\rtwo\nthree" << "one\\x0dtwo\\x0athree";
    // The length of 7 is needed because the text contains a NUL, where fromUtf16() would otherwise
    // stop. The last control character, 0x9b, lies above DEL, so a check limited to ASCII would
    // miss it.
    QTest::newRow("NUL, DEL, C1") << QString::fromUtf16(u"a\u0000b\u007fc\u009bd", 7)
                                  << "a\\x00b\\x7fc\\x9bd";
}

void TestLinkProtocol::control_characters_escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escaped_controls(text), escaped);
}

// The guiless main creates only a core application, so the tests run without a display; QColor is
// a plain value and needs none.
QTEST_GUILESS_MAIN(TestLinkProtocol)
#include "test_link_protocol.moc"
