#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a window whose frame is `frame` goes so that it lies inside the
// screen's available area: moved, never resized. A window larger than the
// area keeps its top-left corner (and so its title bar) inside it.
QPoint position_on_screen(const QRect &frame, const QRect &available);

// Moves a top-level window inside its screen's available area; one never
// placed by the program goes to the area's middle.
void place_on_screen(QWidget *window);

// A window whose title bar went above the screen's available area comes down
// to its top edge; moved no other way, so that a window may still be pushed
// past the other edges.
void keep_title_bar_on_screen(QWidget *window);

// Places the top-level windows it watches as place_on_screen() does whenever
// they are shown, and keeps their title bars on screen whenever they move:
// under a window manager the frame is known only once the window is shown,
// and a place chosen for the window alone may put its title bar above the
// screen.
class ZOR_screen_keeper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
