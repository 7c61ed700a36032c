#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

class QStatusBar;

// A status message as it was shown.
struct ZOR_shown_message
{
    QDateTime shown;
    QString text;
};

// The lines of the history menu, newest first: "03:12:05  text".
QStringList message_history_lines(const QVector<ZOR_shown_message> &messages);

// The status bar's messages, so that none is lost to a narrow window or to
// the next message: the message on display is the status bar's tooltip in
// full, and the bar's context menu lists the most recent ones with the time
// each was shown.
class ZOR_message_history : public QObject
{
    Q_OBJECT

public:
    explicit ZOR_message_history(QStatusBar *status_bar);

    static constexpr int kept = 20;
    const QVector<ZOR_shown_message> &messages() const { return recent; }

private:
    void message_changed(const QString &text);
    void show_menu(const QPoint &position);

    QStatusBar *status_bar;
    QVector<ZOR_shown_message> recent;
};
