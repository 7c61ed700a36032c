#include "sky/zor_sky.h"
#include "ui_zor_sky.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "gui/night_vision.h"
#include "list/zor_list.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// By day the specified colours; under night vision shades of red on a dark
// disc, brightest for the telescope, the selection and the text.
const ZOR_sky_colours day_colours = {QColor(QStringLiteral("White")), QColor(0, 0, 0),
                                     QColor(128, 128, 128), QColor(0, 0, 0),
                                     QColor(QStringLiteral("Red")), QColor(QStringLiteral("Blue")),
                                     QColor(QStringLiteral("Black"))};
const ZOR_sky_colours night_colours = {QColor(24, 0, 0), QColor(170, 24, 16), QColor(96, 12, 8),
                                       QColor(220, 40, 28), QColor(255, 56, 40), QColor(255, 140, 110),
                                       QColor(230, 60, 44)};

QFont scaled_font(QFont font, int s)
{
    const double scale = double(s) / 550;
    if (font.pointSizeF() >= 0)
        font.setPointSizeF(scale * font.pointSizeF());
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(scale * font.pixelSize() + 0.5)));
    return font;
}

// Draws the disc and the grid as the paint does.
void draw_background(QPainter &painter, int s, const ZOR_sky_grid &grid, const ZOR_sky_colours &colours)
{
    const QPoint centre(s / 2, s / 2);
    QPen pen_a(colours.line, 1, Qt::SolidLine);
    QPen pen_b(colours.grey_line, 1, Qt::SolidLine);
    painter.setPen(pen_a);
    painter.setBrush(QBrush(colours.disc));
    const int horizon = horizon_radius(s);
    painter.drawEllipse(centre, horizon, horizon);
    painter.setBrush(Qt::NoBrush);
    for (int radius : grid.circle_radii)
        painter.drawEllipse(centre, radius, radius);
    for (const ZOR_grid_line &line : grid.lines) {
        painter.setPen(line.grey ? pen_b : pen_a);
        painter.drawLine(line.line);
    }
}

} // namespace

ZOR_sky::ZOR_sky(QWidget *parent, QList<ZOR_object *> *objects, ZOR_object *telescope)
    : QFrame(parent), ui(new Ui::ZOR_sky), objects(objects), telescope(telescope), colours(&day_colours)
{
    ui->setupUi(this);
    view_w = width();
    view_h = height();
}

ZOR_sky::~ZOR_sky()
{
    delete ui;
}

void ZOR_sky::retranslateUi()
{
    ui->retranslateUi(this);
}

void ZOR_sky::set_view_zor(bool on)
{
    view_zor = on;
    all_sky = !on;
    update();
}

void ZOR_sky::set_az_grid(bool on)
{
    az_grid = on;
    ha_grid = !on;
    update();
}

void ZOR_sky::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    colours = shows_night_vision(this) ? &night_colours : &day_colours;
    update();
}

void ZOR_sky::set_list(ZOR_list *list)
{
    list_window = list;
}

void ZOR_sky::az_to_pixel(double a_arcsec, double z_arcsec, int *x, int *y) const
{
    const QPoint pixel = ::az_to_pixel(view_w, all_sky, a_arcsec, z_arcsec);
    *x = pixel.x();
    *y = pixel.y();
}

bool ZOR_sky::objects_drawable() const
{
    return !objects->isEmpty() && !telescope->invalid && local_sidereal_time >= 0;
}

void ZOR_sky::update_positions()
{
    az_to_pixel(telescope->a_arcsec, telescope->z_arcsec, &telescope->sky_x, &telescope->sky_y);
    for (ZOR_object *object : *objects) {
        object->sky_x = object->sky_y = -1;
        if (object->invalid)
            continue;
        horizontal_coords(object->ra_sec, object->decl_arcsec, object->a_arcsec, object->z_arcsec);
        if (in_drawing_zone(object->z_arcsec))
            az_to_pixel(object->a_arcsec, object->z_arcsec, &object->sky_x, &object->sky_y);
    }
}

const QImage &ZOR_sky::background(int s)
{
    const qreal ratio = devicePixelRatioF();
    const QVector<int> key = {width(), height(), s, all_sky, ha_grid, local_sidereal_time >= 0,
                              int(ratio * 100), colours == &night_colours};
    if (key != background_key) {
        background_key = key;
        background_image = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        background_image.setDevicePixelRatio(ratio);
        background_image.fill(Qt::transparent);
        QPainter painter(&background_image);
        draw_background(painter, s, ha_grid ? ::ha_grid(s, all_sky, local_sidereal_time) : ::az_grid(s, all_sky), *colours);
    }
    return background_image;
}

// Sets the pixels of each object's circle directly: the same pixels the
// ellipse would draw, found once per mark size by drawing one.
void ZOR_sky::stamp_objects(QImage &canvas, int m)
{
    const int ratio = qMax(1, qRound(canvas.devicePixelRatio()));
    if (mark_pixels_size != m * 100 + ratio) {
        mark_pixels_size = m * 100 + ratio;
        const int half = 3 * m;
        QImage mark(QSize(2 * half + 1, 2 * half + 1) * ratio, QImage::Format_ARGB32_Premultiplied);
        mark.setDevicePixelRatio(ratio);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
        painter.drawEllipse(QPoint(half, half), m, m);
        painter.end();
        mark_pixels.clear();
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (qAlpha(mark.pixel(x, y)) != 0)
                    mark_pixels << QPoint(x - half * ratio, y - half * ratio);
    }
    const QRgb ring = colours->ring.rgba();
    const int width = canvas.width();
    const int height = canvas.height();
    uchar *bits = canvas.bits();
    const qsizetype line_bytes = canvas.bytesPerLine();
    for (const ZOR_object *object : qAsConst(*objects)) {
        if (object->invalid || object->sky_x <= 0 || object->sky_y <= 0)
            continue;
        const int cx = object->sky_x * ratio;
        const int cy = object->sky_y * ratio;
        for (const QPoint &offset : qAsConst(mark_pixels)) {
            const int x = cx + offset.x();
            const int y = cy + offset.y();
            if (x >= 0 && y >= 0 && x < width && y < height)
                reinterpret_cast<QRgb *>(bits + y * line_bytes)[x] = ring;
        }
    }
}

void ZOR_sky::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    if (area.height() < 100)
        return;
    const int s = qMin(area.width(), area.height());
    view_w = view_h = s;
    const int m = mark_size(s);

    QPainter painter(this);
    painter.setFont(scaled_font(painter.font(), s));
    QPen pen_a(colours->line, 1, Qt::SolidLine);
    QPen pen_b(colours->grey_line, 1, Qt::SolidLine);

    if (!objects_drawable()) {
        painter.drawImage(0, 0, background(s));
        return;
    }
    update_positions();
    QImage canvas = background(s);
    stamp_objects(canvas, m);
    painter.drawImage(0, 0, canvas);

    const int pen_width = s >= 450 ? 2 : 1;
    pen_a.setWidth(2);
    draw_telescope(painter, pen_b, m, pen_width);
    draw_selection(painter, pen_a, pen_b, m, pen_width);
}

void ZOR_sky::draw_telescope(QPainter &painter, QPen pen, int m, int pen_width) const
{
    pen.setColor(colours->telescope);
    pen.setWidth(pen_width);
    painter.setPen(pen);
    const int x = telescope->sky_x;
    const int y = telescope->sky_y;
    const int inner = m - 1;
    const int outer = 3 * m - 1;
    painter.drawLine(x - inner, y, x - outer, y);
    painter.drawLine(x + inner, y, x + outer, y);
    painter.drawLine(x, y - inner, x, y - outer);
    painter.drawLine(x, y + inner, x, y + outer);
    painter.drawEllipse(QPoint(x, y), 3 * m, 3 * m);
}

void ZOR_sky::draw_selection(QPainter &painter, QPen pen_a, QPen pen_b, int m, int pen_width) const
{
    if (selected < 0 || selected >= objects->size() || objects->at(selected)->invalid)
        return;
    const ZOR_object *object = objects->at(selected);
    if (object->sky_x > 0 && object->sky_y > 0) {
        pen_b.setColor(colours->selection);
        pen_b.setWidth(pen_width);
        painter.setPen(pen_b);
        const int x = object->sky_x;
        const int y = object->sky_y;
        const int inner = m - 1;
        const int outer = 3 * m - 1;
        painter.drawLine(x - inner, y - inner, x - outer, y - outer);
        painter.drawLine(x + inner, y + inner, x + outer, y + outer);
        painter.drawLine(x + inner, y - inner, x + outer, y - outer);
        painter.drawLine(x - inner, y + inner, x - outer, y + outer);
    }
    pen_a.setColor(colours->text);
    pen_a.setWidth(1);
    painter.setPen(pen_a);
    const QString degrees = QStringLiteral("%1");
    const QStringList lines = {
        tr("Name = ") + object->name,
        tr("R.A. = ") + QString::fromLatin1(format_hms(object->ra_sec)),
        tr("Decl. = ") + QString::fromLatin1(format_dms(object->decl_arcsec)),
        tr("Epoch = ") + object->epoch_str,
        tr("A = ") + degrees.arg(object->a_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')),
        tr("Z = ") + degrees.arg(object->z_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')),
    };
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(5, 15 * (i + 1), lines.at(i));
}

void ZOR_sky::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int mx = event->pos().x();
    const int my = event->pos().y();
    if (objects_drawable()) {
        int best = view_w * view_w + view_h * view_h;
        int found = -1;
        for (int i = 0; i < objects->size(); ++i) {
            const ZOR_object *object = objects->at(i);
            if (object->invalid || object->sky_x <= 0 || object->sky_y <= 0)
                continue;
            const int dy = object->sky_y - my;
            const int dx = object->sky_x - mx;
            const int distance = dy * dy + dx * dx;
            if (distance < 100 && distance < best) {
                best = distance;
                found = i;
            }
        }
        if (found >= 0) {
            selected = found;
            if (list_window)
                list_window->select_from_sky(found);
            emit selected_target_changed();
        }
    }
    update();
}

void ZOR_sky::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ZOR_sky::select_row(int row)
{
    if (row < 0 || objects->isEmpty())
        selected = -1;
    else
        selected = qMin(row, objects->size() - 1);
    update();
    emit selected_target_changed();
}

void ZOR_sky::list_changed()
{
    follow_list();
    emit selected_target_changed();
}

void ZOR_sky::follow_list()
{
    if (objects->isEmpty()) {
        selected = -1;
        update();
        return;
    }
    if (selected >= objects->size())
        selected = objects->size() - 1;
    if (telescope->invalid || local_sidereal_time < 0)
        return;
    update();
}

void ZOR_sky::telescope_moved()
{
    if (objects->isEmpty()) {
        selected = -1;
        return;
    }
    if (telescope->invalid || local_sidereal_time < 0)
        return;
    update();
}
