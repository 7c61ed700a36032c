/*
 * Builds what is sent to a telescope control web service: the checked host, the query items of a
 * state, target or stop request, and the URL that carries them. A caller has the host accepted by
 * is_valid_web_host, gets items from one of the three builders and passes both to
 * link_request_url. The host check calls link_request_url itself, so a host is judged by the very
 * URL a request would use.
 */
#include "tcs/link_request.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

// These are set up at program start, so static objects in other source files must not read them in
// their own constructors.
const QString zor_get_script = QStringLiteral("/tcs/ctrl/zor_get.cgi");
const QString zor_send_script = QStringLiteral("/tcs/ctrl/zor_send.cgi");
const QString zor_pass_item = QStringLiteral("Pass");

namespace {

bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}

// Coordinates need their three fields; the numbers themselves are not bounded.
bool valid_ra(const QString &ra)
{
    // The three fields must be digits parted by colons, and only the last may have a decimal part:
    // "5:30:12.25" passes, "5:30.5:12" does not.
    return ra.size() >= 3 && matches(QStringLiteral("^[0-9]+:[0-9]+:[0-9]+[.0-9]*$"), ra);
}

bool valid_dec(const QString &dec)
{
    return dec.size() >= 3 && matches(QStringLiteral("^[+-]*[0-9]+:[0-9]+:[0-9]+[.0-9]*$"), dec);
}

// Accepts 1950 up to but not including 2099, written with at least four characters.
bool usable_epoch(const QString &epoch)
{
    bool converts = false;
    const double year = epoch.toDouble(&converts);
    return epoch.size() > 3 && converts && year >= 1950 && year < 2099;
}

bool usable_offsets(const QString &off_a, const QString &off_z)
{
    bool a_converts = false;
    bool z_converts = false;
    const double a = off_a.toDouble(&a_converts);
    const double z = off_z.toDouble(&z_converts);
    // An offset pair counts as a whole: with "0.01" and "2" both are sent, with "2" and an empty
    // text neither is.
    return !off_a.isEmpty() && !off_z.isEmpty() && a_converts && z_converts
           && (std::fabs(a) > 0.05 || std::fabs(z) > 0.05);
}

// A host name of labels (RFC 1123); the characters are already letters,
// digits, '.' and '-'.
bool valid_host_name(const QString &name)
{
    // The length limits, 253 for the name and 63 for a label, are those of DNS.
    if (name.size() > 253)
        return false;
    for (const QStringRef &label : name.splitRef(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}

// Works on its own copy: "50%" becomes "50%25" and the caller's text stays as it was.
QString literal_percent(QString text)
{
    return text.replace(QLatin1Char('%'), QStringLiteral("%25"));
}

} // namespace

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
        // An IPv4 address belongs outside the brackets and is then checked as a name.
        if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv6Protocol)
            return false;
    } else if (!valid_host_name(name)) {
        return false;
    }
    int port = -1;
    if (match.capturedLength(3) > 0) {
        port = match.captured(3).toInt();
        // The pattern admits up to five digits, so 0 and 99999 get this far and are refused here.
        if (port < 1 || port > 65535)
            return false;
    }
    // Whatever passes must be exactly where the request goes.
    const QUrl url = link_request_url(host, zor_get_script, {});
    // Without a port in the host text both sides are -1.
    if (!url.isValid() || url.port() != port)
        return false;
    if (!address.isEmpty())
        return QHostAddress(url.host()) == QHostAddress(address);
    // The name is lowered because QUrl lowers the host: "Tel.Example" has to equal "tel.example".
    return url.host() == name.toLower();
}

QUrl link_request_url(const QString &host, const QString &script, const ZOR_query_items &items)
{
    QUrl url(QStringLiteral("http://") + host + script, QUrl::TolerantMode);
    if (!items.isEmpty()) {
        // QUrlQuery reads "%41" as an encoded "A": a literal "%" must be given as "%25".
        ZOR_query_items literal_items;
        // Names and values are both escaped, so a password "a%41" arrives as typed and not as
        // "aA".
        for (const auto &item : items)
            literal_items << qMakePair(literal_percent(item.first), literal_percent(item.second));
        QUrlQuery query;
        query.setQueryItems(literal_items);
        url.setQuery(query);
    }
    return url;
}

// The length is taken from the password as given, blanks included; nothing is simplified here.
ZOR_query_items state_query_items(const QString &password)
{
    // A one-character password counts as none.
    if (password.size() > 1)
        return {{zor_pass_item, password}};
    return {};
}

// Each text is simplified first, which trims it and turns inner runs of blanks into one, and it is
// this form that is checked, reported and sent.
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
    // Refers to the list inside the request, so the additions below go straight into the result.
    ZOR_query_items &items = request.items;
    items << qMakePair(zor_pass_item, password) << qMakePair(QStringLiteral("RA"), ra)
          << qMakePair(QStringLiteral("Dec"), dec);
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
    // The command word is passed on unchecked and closes the list.
    items << qMakePair(QStringLiteral("Mess"), QStringLiteral("from ZOR_Obj_List"))
          << qMakePair(QStringLiteral("Cmd"), command_word);
    return request;
}

// Has no way to report a fault: an empty password still yields a "Pass" item.
ZOR_query_items stop_command_items(const QString &password)
{
    return {{zor_pass_item, password}, {QStringLiteral("Cmd"), QStringLiteral("Stop")}};
}
