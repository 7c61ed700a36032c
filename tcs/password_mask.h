#pragma once

#include <QString>
#include <QUrl>

// A text about a request with its password masked: every form in which the
// request URL may be quoted becomes the same form of the URL with "Pass=****",
// the password itself becomes "****" wherever else it appears, plain or
// encoded, and so does the value of any other "Pass" item the text quotes.
QString mask_password(QString text, const QUrl &request_url);
