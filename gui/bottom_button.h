#pragma once

class QSize;
class QWidget;

// Lays a button over the bottom edge of a window of the given size, centred
// and 2 pixels above the edge, as the help and about windows place "Close".
void place_at_bottom_centre(QWidget *button, const QSize &window_size);
