#pragma once

#include <QImage>
#include <QPalette>
#include <QString>

class QWidget;

// Night vision: red light only, dim, on black, so that the observer's eyes
// stay adapted to the dark.

// The application palette under night vision.
QPalette night_vision_palette();

// A push button's style sheet as night vision shows it: the usable button's
// "color: black;" becomes a bright red, the unusable one's "color: gray;" a
// dim red, so the two still differ at a glance; other sheets stay.
QString night_vision_style_sheet(const QString &day_sheet);

// A picture in red only, as bright as its greys are light (inverted: true,
// as they are dark, for pictures drawn dark on light).
QImage night_vision_image(const QImage &picture, bool inverted = false);

// The one switch: the night palette on the application and its tooltips, and
// the day's palettes, as they were, back. Every window follows through its
// PaletteChange event, asking shows_night_vision().
class ZOR_night_vision
{
public:
    void set(bool on);
    bool on() const { return active; }

private:
    bool active = false;
    QPalette day_palette;
    QPalette day_tooltip_palette;
};

// Whether a widget's palette is the night palette.
bool shows_night_vision(const QWidget *widget);
