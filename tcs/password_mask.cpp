#include "tcs/password_mask.h"

#include "tcs/link_request.h"

#include <QRegularExpression>
#include <QUrlQuery>

QString mask_password(QString text, const QUrl &request_url)
{
    const QString stars = QStringLiteral("****");
    const QUrlQuery query(request_url);
    const QString password = query.queryItemValue(zor_pass_item, QUrl::FullyDecoded);
    const QUrl::ComponentFormattingOptions forms[] = {
        QUrl::PrettyDecoded, QUrl::EncodeSpaces, QUrl::FullyEncoded, QUrl::DecodeReserved, QUrl::FullyDecoded};
    // The password alone, in any form a text may quote it, and any "Pass" item.
    const auto mask_pieces = [&](QString piece) {
        if (password.size() > 1) {
            piece.replace(password, stars);
            for (const auto form : forms)
                piece.replace(query.queryItemValue(zor_pass_item, form), stars);
            piece.replace(QString::fromLatin1(QUrl::toPercentEncoding(password)), stars);
        }
        static const QRegularExpression pass_item(QStringLiteral("(Pass=)[^&#\\s]*"));
        return piece.replace(pass_item, QStringLiteral("\\1") + stars);
    };
    if (!query.hasQueryItem(zor_pass_item))
        return mask_pieces(text);

    // Every form in which the toolkit prints the URL becomes the same form of
    // the URL with the password masked; the text between them is masked piece
    // by piece, so that a short password cannot cut into a masked URL.
    ZOR_query_items items = query.queryItems();
    for (auto &item : items)
        if (item.first == zor_pass_item)
            item.second = stars;
    QUrlQuery masked_query;
    masked_query.setQueryItems(items);
    QUrl masked_url(request_url);
    masked_url.setQuery(masked_query);
    QList<QPair<QString, QString>> quoted_forms;
    // A whole URL has no fully decoded form: the toolkit prints its pretty
    // form for it, after a warning on standard error.
    for (const auto form : forms)
        if (form != QUrl::FullyDecoded)
            quoted_forms << qMakePair(request_url.toString(form), masked_url.toString(form));
    quoted_forms << qMakePair(request_url.toDisplayString(), masked_url.toDisplayString());

    QString masked;
    int at = 0;
    while (true) {
        int found = -1;
        const QPair<QString, QString> *quoted = nullptr;
        for (const auto &form : qAsConst(quoted_forms)) {
            const int index = text.indexOf(form.first, at);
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
