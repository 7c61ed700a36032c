#pragma once

#include <QImage>
#include <QPalette>
#include <QString>

class QEvent;
class QWidget;
class ZOR_night_style;

// Night vision: red light only, dim, on black, so that the observer's eyes
// stay adapted to the dark.

// The application palette under night vision.
QPalette night_vision_palette();

// A push button's style sheet as night vision shows it: the usable button's
// "color: black;" becomes a bright red, the unusable one's "color: gray;" a
// dim red, so the two still differ at a glance; other sheets stay.
QString night_vision_style_sheet(const QString &day_sheet);

// A named colour of the mode label as night vision shows it: the label's
// colours become shades of red, each name its own, so that every mode's pair
// of text and ground still differs from every other's:
//   Black 0, Blue 45, Red 95, Lightgray 120, LightGreen 145, LightCyan 165,
//   Yellow 200, White 225 (the red channel; green and blue a fifth of it).
// A name not in the list gets a middle red.
QColor night_vision_colour(const QString &day_colour);

// The status fields' warning look, by day or under night vision: dark bold
// text on red-orange, or on a dim red.
struct ZOR_warning_colours
{
    QColor text;
    QColor background;
};
ZOR_warning_colours warning_colours(bool night);
QString warning_style_sheet(bool night);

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
    // Installed at the first night, kept afterwards: by day it changes nothing.
    ZOR_night_style *style = nullptr;
    QPalette day_palette;
    QPalette day_tooltip_palette;
};

// Whether a widget's palette is the night palette.
bool shows_night_vision(const QWidget *widget);

// For a window's changeEvent: whether this event turned night vision on or
// off for the widget; night is the widget's own record of it, kept up to date.
bool night_vision_toggled(const QEvent *event, const QWidget *widget, bool &night);
