/*
 * Wraps a base style and passes its drawing through unless the night flag is set. Under night
 * vision, standard icons and pixmaps are fetched from the base first and then recoloured through
 * night_vision_image(), while menu separators are painted here without the base style.
 */
#include "gui/night_style.h"

#include "gui/night_vision.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

QPixmap reddened(const QPixmap &pixmap)
{
    QPixmap red = QPixmap::fromImage(night_vision_image(pixmap.toImage()));
    // The trip through an image must not change the logical size: a 32-pixel pixmap at ratio 2
    // still takes 16 units.
    red.setDevicePixelRatio(pixmap.devicePixelRatio());
    return red;
}

} // namespace

ZOR_night_style::ZOR_night_style(QStyle *base) : QProxyStyle(base) {}

QIcon ZOR_night_style::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    const QIcon by_day = QProxyStyle::standardIcon(icon, option, widget);
    if (!night || by_day.isNull())
        return by_day;
    QIcon red;
    const QList<QSize> sizes = by_day.availableSizes();
    // An icon that lists no sizes would otherwise yield an empty red one, so three common sizes
    // are rendered for it.
    for (const QSize &size : sizes.isEmpty() ? QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(64, 64)} : sizes)
        red.addPixmap(reddened(by_day.pixmap(size)));
    return red;
}

QPixmap ZOR_night_style::standardPixmap(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const
{
    const QPixmap by_day = QProxyStyle::standardPixmap(pixmap, option, widget);
    return night && !by_day.isNull() ? reddened(by_day) : by_day;
}

void ZOR_night_style::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    // The cast gives null for an option of another type, which then goes to the base style.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!night || element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Separator) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->fillRect(option->rect, option->palette.window());
    const int y = option->rect.center().y();
    // The night palette's disabled text is its dim red, which shows against the nearly black
    // window colour.
    painter->setPen(option->palette.color(QPalette::Disabled, QPalette::WindowText));
    painter->drawLine(option->rect.left() + 4, y, option->rect.right() - 4, y);
}
