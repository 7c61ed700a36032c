// An accepted web host is exactly where the request goes: the URL's host and
// port are the text's, and its path and query are the built ones.
#include "tcs/link_request.h"

#include <QHostAddress>
#include <QUrlQuery>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString host = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (!is_valid_web_host(host))
        return 0;
    const QString password = QStringLiteral("p%41 &#+=?/\u00e9");
    const QUrl url = link_request_url(host, zor_send_script, stop_command_items(password));
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty()
        || url.hasFragment() || url.path() != zor_send_script)
        std::abort();
    const QUrlQuery query(url);
    if (query.queryItems(QUrl::FullyDecoded) != stop_command_items(password))
        std::abort();

    const int bracket_end = host.lastIndexOf(QLatin1Char(']'));
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    const bool has_port = colon > bracket_end;
    const QString name = has_port ? host.left(colon) : host;
    const int port = has_port ? host.mid(colon + 1).toInt() : -1;
    if (url.port() != port || port == 0)
        std::abort();
    if (name.startsWith(QLatin1Char('['))) {
        if (QHostAddress(url.host()) != QHostAddress(name.mid(1, name.size() - 2)))
            std::abort();
    } else if (url.host() != name.toLower()) {
        std::abort();
    }
    return 0;
}
