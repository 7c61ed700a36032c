#pragma once

class QSize;
class QWidget;

// Lays a button over the bottom edge of a window of the given size, centred
// and 2 pixels above the edge, as the help and about windows place "Close";
// grown to its text first.
void place_at_bottom_centre(QWidget *button, const QSize &window_size);

// The strip at the bottom of a text window that its bottom buttons need, so
// that the text ends above them rather than under them.
int bottom_button_room(const QWidget *button);

// Esc hides the window, as its Close button does.
void hide_on_escape(QWidget *window);
