#include "gui/bottom_button.h"

#include <QWidget>

void place_at_bottom_centre(QWidget *button, const QSize &window_size)
{
    button->move((window_size.width() - button->width()) / 2, window_size.height() - button->height() - 2);
}
