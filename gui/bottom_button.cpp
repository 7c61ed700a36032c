/*
 * Places a window's bottom button and works out the strip to keep free for it. Both take the
 * larger of the button's size and its hint, so they agree in either order of calls.
 */
#include "gui/bottom_button.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void place_at_bottom_centre(QWidget *button, const QSize &window_size)
{
    button->resize(button->size().expandedTo(button->sizeHint()));
    // Over the window's scroll bars, which would hide part of it.
    button->raise();
    button->move((window_size.width() - button->width()) / 2, window_size.height() - button->height() - 2);
}

int bottom_button_room(const QWidget *button)
{
    // Two pixels below the button and two above.
    return button->size().expandedTo(button->sizeHint()).height() + 4;
}

void hide_on_escape(QWidget *window)
{
    // The window owns the shortcut and frees it.
    new QShortcut(QKeySequence(Qt::Key_Escape), window, window, &QWidget::hide);
}
