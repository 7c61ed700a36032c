/*
 * Supplies the red palette, colours and pictures of night vision, and switches the application
 * between them and the day's look. ZOR_night_vision::set() saves the day's palettes, switches the
 * style and then installs the new palettes. Widgets are not told of the mode directly: on a
 * palette change, night_vision_toggled() compares their palette with the night one and updates
 * their own record. The colour, sheet and image helpers keep no mode and work from their
 * arguments.
 */
#include "gui/night_vision.h"

#include "gui/night_style.h"

#include <QApplication>
#include <QEvent>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

QPalette night_vision_palette()
{
    const QColor text(210, 48, 36);
    const QColor dim_text(110, 24, 18);
    QPalette palette;
    const struct
    {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, QColor(20, 0, 0)},       {QPalette::WindowText, text},
        {QPalette::Base, QColor(8, 0, 0)},          {QPalette::AlternateBase, QColor(28, 2, 0)},
        {QPalette::Text, text},                     {QPalette::Button, QColor(44, 6, 2)},
        {QPalette::ButtonText, QColor(230, 56, 40)}, {QPalette::BrightText, QColor(255, 80, 60)},
        {QPalette::Light, QColor(84, 12, 6)},       {QPalette::Midlight, QColor(62, 8, 4)},
        {QPalette::Mid, QColor(40, 4, 2)},          {QPalette::Dark, QColor(14, 0, 0)},
        {QPalette::Shadow, QColor(0, 0, 0)},        {QPalette::Highlight, QColor(120, 16, 8)},
        {QPalette::HighlightedText, QColor(255, 96, 72)}, {QPalette::Link, QColor(255, 80, 56)},
        {QPalette::LinkVisited, QColor(180, 50, 40)}, {QPalette::ToolTipBase, QColor(30, 2, 0)},
        {QPalette::ToolTipText, text},              {QPalette::PlaceholderText, dim_text},
    };
    for (const auto &entry : roles)
        palette.setColor(QPalette::All, entry.role, entry.colour);
    // Must follow the loop above: QPalette::All sets the disabled group too and would overwrite
    // the dim text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dim_text);
    return palette;
}

QColor night_vision_colour(const QString &day_colour)
{
    static const struct
    {
        const char *name;
        int red;
    } shades[] = {{"black", 0},       {"blue", 45},       {"red", 95},     {"lightgray", 120},
                  {"lightgreen", 145}, {"lightcyan", 165}, {"yellow", 200}, {"white", 225}};
    int red = 130;
    for (const auto &shade : shades)
        if (day_colour.compare(QLatin1String(shade.name), Qt::CaseInsensitive) == 0)
            red = shade.red;
    // Yellow gives (200, 40, 40); a name not found keeps 130 and gives (130, 26, 26).
    return QColor(red, red / 5, red / 5);
}

ZOR_warning_colours warning_colours(bool night)
{
    // Black text on both: the sheet below writes it so.
    return {Qt::black, night ? QColor(150, 24, 12) : QColor(224, 64, 32)};
}

QString warning_style_sheet(bool night)
{
    const ZOR_warning_colours colours = warning_colours(night);
    const QColor &ground = colours.background;
    return QStringLiteral("QLabel { color: black; background-color: rgb(%1, %2, %3); font-weight: bold; padding: 0 3px; }")
        .arg(ground.red())
        .arg(ground.green())
        .arg(ground.blue());
}

QImage night_vision_image(const QImage &picture, bool inverted)
{
    // This format has one 32-bit QRgb per pixel with unmultiplied alpha, which the cast of the
    // scan line below relies on.
    QImage red = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < red.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(red.scanLine(y));
        for (int x = 0; x < red.width(); ++x) {
            // Black comes out as red 16 and white as 16 + 191 = 207, so the result stays within a
            // byte; inverted, the two change places. Alpha is kept, so transparent parts stay
            // transparent.
            const int grey = inverted ? 255 - qGray(line[x]) : qGray(line[x]);
            line[x] = qRgba(16 + grey * 3 / 4, 0, 0, qAlpha(line[x]));
        }
    }
    return red;
}

QString night_vision_style_sheet(const QString &day_sheet)
{
    // The whole sheet must match, blanks and semicolon included; a sheet with further rules is
    // returned unchanged.
    if (day_sheet == QLatin1String("color: black;"))
        return QStringLiteral("color: rgb(255, 72, 52);");
    if (day_sheet == QLatin1String("color: gray;"))
        return QStringLiteral("color: rgb(96, 20, 14);");
    return day_sheet;
}

void ZOR_night_vision::set(bool on)
{
    // Without this, switching on twice would save the night palettes as the day's, and the day's
    // look could not be restored.
    if (on == active)
        return;
    active = on;
    if (on) {
        day_palette = QApplication::palette();
        day_tooltip_palette = QToolTip::palette();
        if (!style) {
            // The proxy takes ownership of its base and the application that of the proxy, so a
            // new instance of the current style is made by name to be wrapped.
            style = new ZOR_night_style(QStyleFactory::create(QApplication::style()->objectName()));
            QApplication::setStyle(style);
        }
        // The style changes before the palettes, so that a widget fetching its icons anew on
        // PaletteChange already gets red ones.
        style->set_night(true);
        QToolTip::setPalette(night_vision_palette());
        QApplication::setPalette(night_vision_palette());
    } else {
        // The style exists here: active was true, so an earlier call went through the branch
        // above.
        style->set_night(false);
        QToolTip::setPalette(day_tooltip_palette);
        QApplication::setPalette(day_palette);
    }
}

bool shows_night_vision(const QWidget *widget)
{
    static const QPalette night = night_vision_palette();
    const QPalette &palette = widget->palette();
    // Two roles decide, so a widget that sets other colours of its own still counts as showing
    // night vision.
    return palette.color(QPalette::Window) == night.color(QPalette::Window)
           && palette.color(QPalette::WindowText) == night.color(QPalette::WindowText);
}

bool night_vision_toggled(const QEvent *event, const QWidget *widget, bool &night)
{
    // The record changes only when it disagrees with the palette, so a second PaletteChange for
    // the same switch returns false and the window does not restyle itself twice.
    if (event->type() != QEvent::PaletteChange || night == shows_night_vision(widget))
        return false;
    night = !night;
    return true;
}
