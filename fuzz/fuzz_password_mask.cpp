// Whatever the password and whichever form of the request URL an error text
// quotes, the masked text reads as if the password had been "****".
#include "tcs/link_request.h"
#include "tcs/password_mask.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString password = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const ZOR_query_items items = state_query_items(password);
    if (items.isEmpty())
        return 0;
    const QString tail = QStringLiteral(" - server replied: Not Found");
    const QString expected = QStringLiteral("Error transferring http://h:81/tcs/ctrl/zor_get.cgi?Pass=****") + tail;
    // A short password that happens to stand in the text is masked there too.
    if (expected.contains(password))
        return 0;
    const QUrl url = link_request_url(QStringLiteral("h:81"), zor_get_script, items);
    const QString forms[] = {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString(),
                             url.toString(QUrl::FullyDecoded), QString::fromLatin1(url.toEncoded())};
    for (const QString &form : forms) {
        if (mask_password(QStringLiteral("Error transferring ") + form + tail, url) != expected)
            std::abort();
    }
    return 0;
}
