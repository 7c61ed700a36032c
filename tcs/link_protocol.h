#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// What the telescope control web service is asked and what its replies mean,
// kept apart from the window so that every rule can be checked on its own.

using ZOR_query_items = QList<QPair<QString, QString>>;

// Paths of the two scripts on the web host.
extern const QString zor_get_script;
extern const QString zor_send_script;

// A host name (RFC 1123 labels), an IPv4 address or a bracketed IPv6 address,
// with an optional port 1..65535: exactly what a request URL then goes to,
// and nothing that could move its path, query or credentials.
bool is_valid_web_host(const QString &host);

// "http://" + host + script with the items as query (none when empty),
// encoded by QUrlQuery's default rules: a blank as %20, "+" and ":" as they
// are; a "%" stands for itself and travels as %25.
QUrl link_request_url(const QString &host, const QString &script, const ZOR_query_items &items);

// The state request's items: "Pass" only for a password of two or more characters.
ZOR_query_items state_query_items(const QString &password);

// The texts of the object form that a target command carries.
struct ZOR_command_form
{
    QString password;
    QString ra;
    QString dec;
    QString epoch;
    QString name;
    QString off_a;
    QString off_z;
};

enum class ZOR_form_fault { none, empty_password, bad_ra, bad_dec };

struct ZOR_command_request
{
    ZOR_form_fault fault = ZOR_form_fault::none;
    QString refused_text;          // the simplified R.A. or Decl. text that was refused
    ZOR_query_items items;         // empty when refused
};

// Checks the form and builds the items of a "Send" or "Slew" command.
ZOR_command_request target_command(const ZOR_command_form &form, const QString &command_word);
ZOR_query_items stop_command_items(const QString &password);

// A text about a request with its password masked: every form in which the
// request URL may be quoted becomes the same form of the URL with "Pass=****",
// the password itself becomes "****" wherever else it appears, plain or
// encoded, and so does the value of any other "Pass" item the text quotes.
QString mask_password(QString text, const QUrl &request_url);

// A reply body cut into lines as QIODevice::readLine would, each without its
// line end (LF or CR LF); a last line without a line feed is kept whole.
QList<QByteArray> reply_lines(const QByteArray &body);

// Everything a state reply says; a key absent from the reply is left unset.
struct ZOR_state_reply
{
    QString first_line = QStringLiteral("State=Err");
    QList<int> levels;             // every "Level" line in order, clamped to 1..4
    std::optional<double> sidereal_time;   // seconds of time
    std::optional<double> a_arcsec;
    std::optional<double> z_arcsec;
    std::optional<double> va;      // arcseconds per second
    std::optional<double> vz;
    std::optional<double> off_a;   // arcseconds
    std::optional<double> off_z;
    std::optional<QString> ra2000;
    std::optional<QString> dec2000;
    std::optional<QString> tel_mode;
    bool state_ok = false;         // the last "State" line said exactly "Ok"
};

ZOR_state_reply parse_state_reply(const QByteArray &body);

// Whether a trimmed command or state line "State..." says "Ok".
bool state_line_ok(const QByteArray &line);

// The next poll interval after a reply to a timer request, in milliseconds.
int adapted_poll_interval(int interval, const QString &tel_mode, const QString &shown_mode,
                          bool state_ok, double va, double vz);

// Which command buttons a password level unlocks.
struct ZOR_command_access
{
    bool send = false;
    bool stop_and_slew = false;
};
ZOR_command_access command_access(int level);

// Colours of the mode label: named colours as QColor understands them.
struct ZOR_mode_colors
{
    QString text;
    QString background;
};
// None for a mode not in the table: the label keeps its colours.
std::optional<ZOR_mode_colors> mode_colors(const QString &mode);
ZOR_mode_colors unknown_state_colors();

// Whether the telescope moves fast enough for the marker to be extrapolated.
bool telescope_moving(const QString &tel_mode, double va, double vz);

// Whether the telescope follows a target in this mode ("Tracking", "Correction").
bool tracking_mode(const QString &tel_mode);
