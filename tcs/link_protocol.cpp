/*
 * Turns a password, a host and the texts of an object form into requests to a telescope control
 * web service, and its replies into typed values. A host is checked first with is_valid_web_host;
 * the item builders then feed link_request_url, and mask_password hides the password in any text
 * that quotes the resulting URL. Reply bodies go through reply_lines into parse_state_reply, whose
 * mode, speeds and levels are what the polling, access and colour rules at the end take as
 * arguments. The functions keep no state between calls apart from constant patterns and tables.
 */
#include "tcs/link_protocol.h"

#include <QHash>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

// A const at namespace scope is local to its file by default; the extern declarations in the
// header give these two external linkage, so the include must stay.
const QString zor_get_script = QStringLiteral("/tcs/ctrl/zor_get.cgi");
const QString zor_send_script = QStringLiteral("/tcs/ctrl/zor_send.cgi");

namespace {

// Shared by the item builders and mask_password, so that masking finds the item they wrote. The
// pattern in mask_password spells the same name out and has to change with it.
const QString pass_key = QStringLiteral("Pass");

// Finds the pattern anywhere in the text, so each caller has to anchor its own.
bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}

// Coordinates need their three fields; the numbers themselves are not bounded.
bool valid_ra(const QString &ra)
{
    // "12:30:45.5" passes; "12:30" lacks a field and "-1:00:00" has a sign, so both fail. "$"
    // would also match before a final line feed, but target_command passes simplified text, which
    // has none.
    return ra.size() >= 3 && matches(QStringLiteral("^[0-9]+:[0-9]+:[0-9]+[.0-9]*$"), ra);
}

bool valid_dec(const QString &dec)
{
    return dec.size() >= 3 && matches(QStringLiteral("^[+-]*[0-9]+:[0-9]+:[0-9]+[.0-9]*$"), dec);
}

// The length test also counts: "2e3" converts to 2000 but has only three characters and is not
// used. 1950 is included, 2099 is not.
bool usable_epoch(const QString &epoch)
{
    bool converts = false;
    const double year = epoch.toDouble(&converts);
    return epoch.size() > 3 && converts && year >= 1950 && year < 2099;
}

// Both offsets must be numbers, and one of them must exceed 0.05 in size: "0" with "-3" is usable,
// "0.05" with "0" is not.
bool usable_offsets(const QString &off_a, const QString &off_z)
{
    bool a_converts = false;
    bool z_converts = false;
    const double a = off_a.toDouble(&a_converts);
    const double z = off_z.toDouble(&z_converts);
    return !off_a.isEmpty() && !off_z.isEmpty() && a_converts && z_converts
           && (std::fabs(a) > 0.05 || std::fabs(z) > 0.05);
}

// A host name of labels (RFC 1123); the characters are already letters,
// digits, '.' and '-'.
bool valid_host_name(const QString &name)
{
    if (name.size() > 253)
        return false;
    // The split keeps empty parts, so "a..b" and a name ending in a dot are refused through their
    // empty label.
    for (const QStringRef &label : name.splitRef(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}

QString literal_percent(QString text)
{
    return text.replace(QLatin1Char('%'), QStringLiteral("%25"));
}

// Text that is no number gives 0, so a key with an unreadable value is reported as 0 and not as
// unset.
double number_of(const QByteArray &value)
{
    return QString::fromUtf8(value).toDouble();
}

// Cuts at the first "=" only: "A=1=2" gives "1=2". A line without "=" gives an empty value, just
// as "A=" does.
QByteArray value_of(const QByteArray &line)
{
    const int equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.mid(equals + 1);
}

} // namespace

// The pattern captures a bracketed address, or else a name or dotted address, and then the port.
// Each part is checked by itself before the URL built from the whole is compared with them.
bool is_valid_web_host(const QString &host)
{
    // \z, unlike $, does not match before a final line feed.
    static const QRegularExpression host_form(
        QStringLiteral("\\A(?:\\[([0-9A-Fa-f:.]+)\\]|([A-Za-z0-9.-]+))(?::([0-9]{1,5}))?\\z"));
    const QRegularExpressionMatch match = host_form.match(host);
    if (!match.hasMatch())
        return false;
    const QString address = match.captured(1);
    const QString name = match.captured(2);
    if (!address.isEmpty()) {
        QHostAddress parsed;
        if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv6Protocol)
            return false;
    } else if (!valid_host_name(name)) {
        return false;
    }
    // QUrl::port() also gives -1 when a URL has no port, so one comparison below serves both
    // cases.
    int port = -1;
    if (match.capturedLength(3) > 0) {
        port = match.captured(3).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    // Whatever passes must be exactly where the request goes.
    const QUrl url = link_request_url(host, zor_get_script, {});
    if (!url.isValid() || url.port() != port)
        return false;
    // One IPv6 address has several spellings, such as "::1" and "0:0:0:0:0:0:0:1", so the parsed
    // addresses are compared and not the texts.
    if (!address.isEmpty())
        return QHostAddress(url.host()) == QHostAddress(address);
    // QUrl gives the host in lower case; a name it changes in any other way is refused here.
    return url.host() == name.toLower();
}

QUrl link_request_url(const QString &host, const QString &script, const ZOR_query_items &items)
{
    // The host goes into the text as it stands, so a "/" or "@" in it would change what the URL
    // means. Callers need is_valid_web_host to have accepted it.
    QUrl url(QStringLiteral("http://") + host + script, QUrl::TolerantMode);
    if (!items.isEmpty()) {
        // QUrlQuery reads "%41" as an encoded "A": a literal "%" must be given as "%25".
        ZOR_query_items literal_items;
        for (const auto &item : items)
            literal_items << qMakePair(literal_percent(item.first), literal_percent(item.second));
        QUrlQuery query;
        query.setQueryItems(literal_items);
        url.setQuery(query);
    }
    return url;
}

ZOR_query_items state_query_items(const QString &password)
{
    // A one-character password counts as none.
    if (password.size() > 1)
        return {{pass_key, password}};
    return {};
}

// Checks password, R.A. and Decl. in that order and reports the first fault. Items are added only
// after all three pass, which is what keeps them empty on refusal.
ZOR_command_request target_command(const ZOR_command_form &form, const QString &command_word)
{
    ZOR_command_request request;
    const QString password = form.password.simplified();
    if (password.isEmpty()) {
        request.fault = ZOR_form_fault::empty_password;
        return request;
    }
    const QString ra = form.ra.simplified();
    if (!valid_ra(ra)) {
        request.fault = ZOR_form_fault::bad_ra;
        request.refused_text = ra;
        return request;
    }
    const QString dec = form.dec.simplified();
    if (!valid_dec(dec)) {
        request.fault = ZOR_form_fault::bad_dec;
        request.refused_text = dec;
        return request;
    }
    ZOR_query_items &items = request.items;
    items << qMakePair(pass_key, password) << qMakePair(QStringLiteral("RA"), ra)
          << qMakePair(QStringLiteral("Dec"), dec);
    // The remaining fields cannot refuse the command: an epoch of "1875", an empty name or
    // unusable offsets are simply left out.
    const QString epoch = form.epoch.simplified();
    if (usable_epoch(epoch))
        items << qMakePair(QStringLiteral("Epoch"), epoch);
    const QString name = form.name.simplified();
    if (!name.isEmpty())
        items << qMakePair(QStringLiteral("Name"), name);
    const QString off_a = form.off_a.simplified();
    const QString off_z = form.off_z.simplified();
    if (usable_offsets(off_a, off_z))
        items << qMakePair(QStringLiteral("offA"), off_a) << qMakePair(QStringLiteral("offZ"), off_z);
    items << qMakePair(QStringLiteral("Mess"), QStringLiteral("from ZOR_Obj_List"))
          << qMakePair(QStringLiteral("Cmd"), command_word);
    return request;
}

// Takes the password as given, neither simplified nor checked for being empty, unlike
// target_command.
ZOR_query_items stop_command_items(const QString &password)
{
    return {{pass_key, password}, {QStringLiteral("Cmd"), QStringLiteral("Stop")}};
}

QString mask_password(QString text, const QUrl &request_url)
{
    const QString stars = QStringLiteral("****");
    const QUrlQuery query(request_url);
    // Full decoding undoes the "%25" written by link_request_url and gives the password as it was
    // typed.
    const QString password = query.queryItemValue(pass_key, QUrl::FullyDecoded);
    const QUrl::ComponentFormattingOptions forms[] = {
        QUrl::PrettyDecoded, QUrl::EncodeSpaces, QUrl::FullyEncoded, QUrl::DecodeReserved, QUrl::FullyDecoded};
    // The password alone, in any form a text may quote it, and any "Pass" item.
    const auto mask_pieces = [&](QString piece) {
        // Replacing an empty or one-character password would scatter stars through ordinary words,
        // so such a password is masked only as the value of a "Pass" item.
        if (password.size() > 1) {
            piece.replace(password, stars);
            for (const auto form : forms)
                piece.replace(query.queryItemValue(pass_key, form), stars);
            // Percent-encodes characters that the URL itself leaves alone: "a+b" stands in the
            // query as it is, but here becomes "a%2Bb".
            piece.replace(QString::fromLatin1(QUrl::toPercentEncoding(password)), stars);
        }
        // The value ends at "&", "#" or a blank, so "Pass=abc&Cmd=Stop" becomes
        // "Pass=****&Cmd=Stop" and the next item survives.
        static const QRegularExpression pass_item(QStringLiteral("(Pass=)[^&#\\s]*"));
        return piece.replace(pass_item, QStringLiteral("\\1") + stars);
    };
    if (!query.hasQueryItem(pass_key))
        return mask_pieces(text);

    // Every form in which the toolkit prints the URL becomes the same form of
    // the URL with the password masked; the text between them is masked piece
    // by piece, so that a short password cannot cut into a masked URL.
    ZOR_query_items items = query.queryItems();
    for (auto &item : items)
        if (item.first == pass_key)
            item.second = stars;
    QUrlQuery masked_query;
    masked_query.setQueryItems(items);
    QUrl masked_url(request_url);
    masked_url.setQuery(masked_query);
    // Each pair holds one printed form of the real URL and the same form of the masked one.
    QList<QPair<QString, QString>> quoted_forms;
    for (const auto form : forms)
        quoted_forms << qMakePair(request_url.toString(form), masked_url.toString(form));
    quoted_forms << qMakePair(request_url.toDisplayString(), masked_url.toDisplayString());

    QString masked;
    // Everything before this position has been copied to the result and is not searched again.
    int at = 0;
    while (true) {
        int found = -1;
        const QPair<QString, QString> *quoted = nullptr;
        for (const auto &form : qAsConst(quoted_forms)) {
            const int index = text.indexOf(form.first, at);
            // The earliest match wins, and at the same place the longest: a form that is the
            // beginning of another would otherwise leave the other's tail behind.
            if (index >= 0 && (found < 0 || index < found || (index == found && form.first.size() > quoted->first.size()))) {
                found = index;
                quoted = &form;
            }
        }
        if (!quoted)
            return masked + mask_pieces(text.mid(at));
        masked += mask_pieces(text.mid(at, found - at)) + quoted->second;
        at = found + quoted->first.size();
    }
}

// An empty body gives no lines. Blank lines inside the body are kept as empty entries, but a final
// line feed adds none.
QList<QByteArray> reply_lines(const QByteArray &body)
{
    QList<QByteArray> lines;
    int start = 0;
    while (start < body.size()) {
        int end = body.indexOf('\n', start);
        // Taken before the end steps back over a CR, so the next line still starts after the LF.
        // The test for end > start below keeps that step inside the current line.
        const int next = end < 0 ? body.size() : end + 1;
        if (end < 0)
            end = body.size();
        else if (end > start && body.at(end - 1) == '\r')
            --end;
        lines << body.mid(start, end - start);
        start = next;
    }
    return lines;
}

// The comparison is exact: "State=OK" and "State= Ok" both fail. The key is not looked at, so the
// caller must have picked a state line.
bool state_line_ok(const QByteArray &line)
{
    return value_of(line.trimmed()) == "Ok";
}

// Keys are told apart by how a line starts, and none of the tested beginnings is the start of
// another, so the order of the tests is free. A repeated key overwrites the earlier value, except
// that levels are collected. Other lines are ignored.
ZOR_state_reply parse_state_reply(const QByteArray &body)
{
    ZOR_state_reply reply;
    const QList<QByteArray> lines = reply_lines(body);
    if (!lines.isEmpty())
        reply.first_line = QString::fromUtf8(lines.first());
    for (const QByteArray &line : lines) {
        const QByteArray value = value_of(line);
        if (line.startsWith("Level")) {
            // A value that is no whole number converts to 0 and is raised to 1, the lowest level;
            // 7 is lowered to 4.
            const int level = QString::fromUtf8(value).toInt(nullptr, 10);
            reply.levels << qBound(1, level, 4);
        } else if (line.startsWith("Stime")) {
            const double hours = number_of(value);
            // Takes off whole days before converting to seconds: 25.5 hours become 1.5, then 5400.
            // A negative value keeps its sign.
            reply.sidereal_time = (hours - 24 * std::trunc(std::trunc(hours) / 24)) * 3600;
        } else if (line.startsWith("A=")) {
            reply.a_arcsec = number_of(value) * 3600;
        } else if (line.startsWith("Z=")) {
            reply.z_arcsec = number_of(value) * 3600;
        } else if (line.startsWith("VA=")) {
            reply.va = number_of(value);
        } else if (line.startsWith("VZ=")) {
            reply.vz = number_of(value);
        } else if (line.startsWith("offA=")) {
            reply.off_a = number_of(value);
        } else if (line.startsWith("offZ=")) {
            reply.off_z = number_of(value);
        } else if (line.startsWith("ra2000")) {
            reply.ra2000 = QString::fromUtf8(value);
        } else if (line.startsWith("dec2000")) {
            reply.dec2000 = QString::fromUtf8(value);
        } else if (line.startsWith("PA") || line.startsWith("P2")) {
            // Sent by the service; nothing depends on them.
        } else if (line.startsWith("TelMode")) {
            // Trimmed because the mode is later compared exactly with fixed names; a trailing
            // blank would match none of them.
            reply.tel_mode = QString::fromUtf8(value_of(line.trimmed()));
        } else if (line.startsWith("State")) {
            reply.state_ok = state_line_ok(line);
        }
    }
    return reply;
}

// Polling slows by 200 ms a reply and falls back once it passes the limit for the mode. While
// pointing, 3000 becomes 3200 and so 2000; with no tighter limit, the interval climbs from 20000
// to 30000 and starts over.
int adapted_poll_interval(int interval, const QString &tel_mode, const QString &shown_mode,
                          bool state_ok, double va, double vz)
{
    interval += 200;
    if (interval > 30000)
        interval = 20000;
    if (tel_mode == QLatin1String("Pointing") || tel_mode == QLatin1String("Seeking")) {
        if (interval > 3000)
            interval = 2000;
    } else if (tracking_mode(tel_mode)) {
        if (interval > 10000)
            interval = 5000;
    } else if (tel_mode == QLatin1String("Manual") || tel_mode == QLatin1String("Testing")) {
        // A telescope at rest in these modes keeps only the general limit.
        if ((std::fabs(va) > 0.1 || std::fabs(vz) > 0.1) && interval > 5000)
            interval = 2000;
    }
    // Comes last so that a mode not yet shown brings the next poll after one second, whatever was
    // worked out above. Without an "Ok" state neither this nor the one-second minimum applies.
    if (state_ok && (tel_mode != shown_mode || interval < 1000))
        interval = 1000;
    return interval;
}

// Level 1 unlocks nothing, 2 and 3 unlock sending, and 4 unlocks stop and slew as well.
ZOR_command_access command_access(int level)
{
    ZOR_command_access access;
    access.send = level >= 2;
    access.stop_and_slew = level >= 4;
    return access;
}

std::optional<ZOR_mode_colors> mode_colors(const QString &mode)
{
    // Built on the first call and looked up by exact, case-sensitive name; each entry gives the
    // text colour first, then the background.
    static const QHash<QString, ZOR_mode_colors> table = {
        {QStringLiteral("Stopped"), {QStringLiteral("Blue"), QStringLiteral("Yellow")}},
        {QStringLiteral("Stopping"), {QStringLiteral("Red"), QStringLiteral("Yellow")}},
        {QStringLiteral("Pointing"), {QStringLiteral("Yellow"), QStringLiteral("Blue")}},
        {QStringLiteral("Waiting"), {QStringLiteral("Blue"), QStringLiteral("White")}},
        {QStringLiteral("Seeking"), {QStringLiteral("Blue"), QStringLiteral("LightCyan")}},
        {QStringLiteral("Tracking"), {QStringLiteral("Blue"), QStringLiteral("LightGreen")}},
        {QStringLiteral("Correction"), {QStringLiteral("Red"), QStringLiteral("LightCyan")}},
        {QStringLiteral("Testing"), {QStringLiteral("Yellow"), QStringLiteral("Black")}},
        {QStringLiteral("Manual"), {QStringLiteral("Yellow"), QStringLiteral("Red")}},
        {QStringLiteral("Off"), {QStringLiteral("Blue"), QStringLiteral("Red")}},
    };
    const auto found = table.constFind(mode);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

// A pair that no mode in the table uses. mode_colors does not fall back on it; the choice is left
// to the caller.
ZOR_mode_colors unknown_state_colors()
{
    return {QStringLiteral("Black"), QStringLiteral("Lightgray")};
}

// Also selects the 10-second limit in adapted_poll_interval, so a mode added here changes polling
// too.
bool tracking_mode(const QString &tel_mode)
{
    return tel_mode == QLatin1String("Tracking") || tel_mode == QLatin1String("Correction");
}

// One axis above 10 in either direction is enough: -12 counts, exactly 10 does not. "Stopped" and
// "Off" never count as moving, whatever the speeds say.
bool telescope_moving(const QString &tel_mode, double va, double vz)
{
    return tel_mode != QLatin1String("Stopped") && tel_mode != QLatin1String("Off")
           && (std::fabs(va) > 10 || std::fabs(vz) > 10);
}
