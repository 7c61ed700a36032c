#pragma once

#include <QImage>
#include <QPalette>
#include <QString>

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
