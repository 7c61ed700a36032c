/*
 * Keeps windows within the available area of their screen. The filter installed by watch() does a
 * full placement on Show but corrects only the top edge on Move, so a user's drag past the other
 * edges is left alone.
 */
#include "gui/screen_place.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// QRect::right() is left + width - 1, hence the + 1. On an area 1920 wide starting at 0, a frame
// 800 wide at 1500 moves to 1120; one 2000 wide gets -80 from the inner step, then 0.
QPoint position_on_screen(const QRect &frame, const QRect &available)
{
    // Right and bottom edges first, then the left and top ones win.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

void ZOR_screen_keeper::watch(QWidget *window)
{
    window->installEventFilter(this);
}

void place_on_screen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    if (!window->testAttribute(Qt::WA_Moved))
        frame.moveCenter(available.center());
    const QPoint place = position_on_screen(frame, available);
    if (place != window->frameGeometry().topLeft())
        window->move(place);
}

void keep_title_bar_on_screen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const int top = screen->availableGeometry().top();
    const QRect frame = window->frameGeometry();
    // The move raises another Move event, which finds the top edge in place and ends there.
    if (frame.top() < top)
        window->move(frame.left(), top);
}

bool ZOR_screen_keeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        place_on_screen(static_cast<QWidget *>(watched));
    else if (event->type() == QEvent::Move)
        keep_title_bar_on_screen(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}
