#pragma once

#include <QProxyStyle>

// The application's style with what a palette cannot reach turned red under
// night vision: the standard icons (message boxes, the file dialog) and the
// menus' separators, which the night palette's dark lines would hide. By day
// it draws exactly as the style it wraps.
class ZOR_night_style : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ZOR_night_style(QStyle *base);

    void set_night(bool on) { night = on; }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption *option = nullptr,
                           const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    bool night = false;
};
