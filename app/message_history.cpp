/*
 * Records each text the status bar shows and offers the records in the bar's context menu. The
 * messageChanged signal feeds the list, and the menu is built from it afresh at each request.
 */
#include "app/message_history.h"

#include "base/wall_clock.h"

#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>

QStringList message_history_lines(const QVector<ZOR_shown_message> &messages)
{
    QStringList lines;
    // The records are kept oldest first, so they are read backwards.
    for (auto message = messages.crbegin(); message != messages.crend(); ++message)
        lines << message->shown.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + message->text;
    return lines;
}

ZOR_message_history::ZOR_message_history(QStatusBar *status_bar) : QObject(status_bar), status_bar(status_bar)
{
    status_bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(status_bar, &QStatusBar::messageChanged, this, &ZOR_message_history::message_changed);
    connect(status_bar, &QStatusBar::customContextMenuRequested, this, &ZOR_message_history::show_menu);
}

void ZOR_message_history::message_changed(const QString &text)
{
    // An empty text means the message was cleared: the tooltip goes with it, but nothing is
    // recorded.
    status_bar->setToolTip(text);
    if (text.isEmpty())
        return;
    recent.append({QDateTime::fromMSecsSinceEpoch(qint64(wall_clock_now() * 1000)), text});
    // The 21st message pushes out the oldest.
    if (recent.size() > kept)
        recent.removeFirst();
}

void ZOR_message_history::show_menu(const QPoint &position)
{
    QMenu menu(status_bar);
    menu.setObjectName(QStringLiteral("zor_messages_menu"));
    const QStringList lines = message_history_lines(recent);
    // Plain entries, as readable as any menu's, that do nothing when chosen.
    if (lines.isEmpty())
        menu.addAction(QCoreApplication::translate("ZOR_Obj_List", "No messages yet"));
    for (const QString &line : lines)
        menu.addAction(line);
    menu.exec(status_bar->mapToGlobal(position));
}
