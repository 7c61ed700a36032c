#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// What the telescope control web service is asked: the request URL, the
// web host it goes to and the items of each request.

using ZOR_query_items = QList<QPair<QString, QString>>;

// Paths of the two scripts on the web host.
extern const QString zor_get_script;
extern const QString zor_send_script;

// The query item that carries the password.
extern const QString zor_pass_item;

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
