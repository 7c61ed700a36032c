/*
 * Paints the sky disc with its grid, objects, telescope, selection, Moon and planets, and turns
 * mouse presses into list selections. Slots and followers mostly just record state and call
 * update(); the paint sets the drawing size, projects the objects and draws layer by layer, so
 * picking relies on the places the latest paint left behind. Lists below objects_placed_away are
 * projected within the paint into each object's sky_x and sky_y. Longer ones are projected by a
 * worker into a Placement, which is drawn and picked from only while it fits the current list,
 * size and projection. The worker reads the records through the list's pointers, so
 * finish_placing() has to run before any record is deleted.
 */
#include "sky/zor_sky.h"
#include "ui_zor_sky.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "gui/night_vision.h"
#include "base/wall_clock.h"
#include "list/lst_format.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "sky/sky_bodies.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

#include <cmath>
#include <memory>

namespace {

// By day the specified colours; under night vision shades of red on a dark
// disc, brightest for the telescope, the selection and the text.
const ZOR_sky_colours day_colours = {QColor(QStringLiteral("White")), QColor(0, 0, 0),
                                     QColor(128, 128, 128), QColor(0, 0, 0),
                                     QColor(QStringLiteral("Red")), QColor(QStringLiteral("Blue")),
                                     QColor(QStringLiteral("Black")), QColor(250, 204, 40),
                                     QColor(96, 96, 96), QColor(0, 128, 0)};
// The values are matched to the fields of ZOR_sky_colours by position, so a field added or moved
// there must be added or moved in both palettes.
const ZOR_sky_colours night_colours = {QColor(24, 0, 0), QColor(170, 24, 16), QColor(96, 12, 8),
                                       QColor(220, 40, 28), QColor(255, 56, 40), QColor(255, 140, 110),
                                       QColor(230, 60, 44), QColor(255, 110, 80), QColor(64, 8, 6),
                                       QColor(200, 70, 50)};

// An object's pixel, or (-1, -1) outside the drawing zone.
QPoint zone_pixel(const ZOR_horizontal &place, int view_w, bool all_sky)
{
    // The (-1, -1) fails the tests for positive coordinates in stamping, picking and the
    // selection's cross, so such an object is neither drawn nor picked.
    return in_drawing_zone(place.z_arcsec) ? az_to_pixel(view_w, all_sky, place.a_arcsec, place.z_arcsec)
                                           : QPoint(-1, -1);
}

// Scales from a picture 550 pixels wide: at s = 275 a 10 point font becomes 5 point.
QFont scaled_font(QFont font, int s)
{
    const double scale = double(s) / 550;
    // A font set in pixels reports a point size of -1 and is scaled by its pixel size instead,
    // with at least 1 pixel left.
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
    // The lines come after the disc, whose brush would otherwise cover them; each brings its own
    // choice of pen.
    for (const ZOR_grid_line &line : grid.lines) {
        painter.setPen(line.grey ? pen_b : pen_a);
        painter.drawLine(line.line);
    }
}

} // namespace

// The list and the telescope record stay the caller's: the destructor deletes only ui. The size
// taken here serves until the first paint sets view_w and view_h to the drawing's own.
ZOR_sky::ZOR_sky(QWidget *parent, QList<ZOR_object *> *objects, ZOR_object *telescope)
    : QFrame(parent), ui(new Ui::ZOR_sky), objects(objects), telescope(telescope), colours(&day_colours)
{
    ui->setupUi(this);
    view_w = width();
    view_h = height();
    connect(&placing, &QFutureWatcher<Placement>::finished, this, [this] {
        // Also the empty future set below says it has finished.
        if (!placement_under_way)
            return;
        // Cleared before the watcher is given the empty future, so that the finish of that one
        // returns at the test above.
        placement_under_way = false;
        placed = placing.result();
        // The future keeps a copy of the pixels: let it go.
        placing.setFuture(QFuture<Placement>());
        // The paint that ordered this placement could not show it. The new paint does, and orders
        // another if the sidereal time has moved on meanwhile.
        update();
    });
}

ZOR_sky::~ZOR_sky()
{
    // The worker holds plain pointers to the records, so it has to end before the view goes and
    // the records' owner is free to delete them.
    placing.waitForFinished();
    delete ui;
}

void ZOR_sky::retranslateUi()
{
    ui->retranslateUi(this);
}

// The projection is part of both the background's key and the placement's test, so the next paint
// renews whichever of them it uses.
void ZOR_sky::set_view_zor(bool on)
{
    view_zor = on;
    all_sky = !on;
    update();
}

// background() draws the hour angle grid or the azimuth grid by ha_grid, which is part of its key.
void ZOR_sky::set_az_grid(bool on)
{
    az_grid = on;
    ha_grid = !on;
    update();
}

void ZOR_sky::set_bodies_shown(bool on)
{
    bodies_shown = on;
    update();
}

void ZOR_sky::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // Both palettes live as long as the program, so a plain pointer will do. background() compares
    // it to know when the disc has to be drawn again.
    colours = shows_night_vision(this) ? &night_colours : &day_colours;
    update();
}

// The list must not be null. Until this is called targets is null, and a selection made here stays
// here.
void ZOR_sky::set_list(ZOR_list *list)
{
    list_window = list;
    targets = list->target_list();
    // A placement under way reads the records: it ends before any is deleted.
    connect(targets, &ZOR_target_list::rows_about_to_be_removed, this, &ZOR_sky::finish_placing);
    connect(targets, &ZOR_target_list::about_to_be_reset, this, &ZOR_sky::finish_placing);
    connect(targets, &ZOR_target_list::selection_changed, this, [this](int row) {
        // A row this view has just sent through share_selection() is already in selected, so its
        // return causes no further repaint.
        if (row == selected)
            return;
        selected = row;
        if (objects_drawable())
            update();
    });
}

// The list's selection is the one marked here.
void ZOR_sky::share_selection()
{
    if (targets)
        targets->select(selected);
}

void ZOR_sky::az_to_pixel(double a_arcsec, double z_arcsec, int *x, int *y) const
{
    // The leading colons reach the free function, which this method's name would otherwise hide.
    const QPoint pixel = ::az_to_pixel(view_w, all_sky, a_arcsec, z_arcsec);
    *x = pixel.x();
    *y = pixel.y();
}

// A negative sidereal time means it is not known; without it right ascension cannot be turned into
// a place in the sky.
bool ZOR_sky::objects_drawable() const
{
    return !objects->isEmpty() && !telescope->invalid && local_sidereal_time >= 0;
}

void ZOR_sky::place_one(ZOR_object *object) const
{
    // Set first, so that an invalid object does not keep the pixel of an earlier paint.
    object->sky_x = object->sky_y = -1;
    if (object->invalid)
        return;
    // The azimuth and zenith distance are kept in the record, where draw_selection() reads them
    // for its text.
    horizontal_coords(object->ra_sec, object->decl_arcsec, object->a_arcsec, object->z_arcsec);
    const QPoint pixel = zone_pixel({object->a_arcsec, object->z_arcsec}, view_w, all_sky);
    object->sky_x = pixel.x();
    object->sky_y = pixel.y();
}

// Called by the paint once view_w is set, as the pixels depend on it. The telescope is projected
// without the zone test, so unlike an object it keeps a pixel outside the working zone.
void ZOR_sky::update_positions()
{
    az_to_pixel(telescope->a_arcsec, telescope->z_arcsec, &telescope->sky_x, &telescope->sky_y);
    if (placed_away()) {
        // The selection's marker and text need its place now.
        if (selected >= 0 && selected < objects->size())
            place_one(objects->at(selected));
        return;
    }
    // Each object on its own: a long list is shared among the cores.
    constexpr int objects_worth_sharing = 50000;
    // Each call writes only to its own object, and blockingMap() returns when all are done, so the
    // drawing that follows finds every place ready.
    const auto place = [this](ZOR_object *object) { place_one(object); };
    if (objects->size() < objects_worth_sharing)
        std::for_each(objects->begin(), objects->end(), place);
    else
        QtConcurrent::blockingMap(*objects, place);
}

// The sidereal time is left out on purpose of the test: a slightly old placement is still drawn
// while the next is worked out. A default Placement has version -1, which does not match a count
// that starts at 0.
bool ZOR_sky::placement_fits() const
{
    return placed.list_version == list_version && placed.view_w == view_w && placed.all_sky == all_sky
           && placed.pixels.size() == objects->size();
}

void ZOR_sky::place_away()
{
    // One placement runs at a time. A resize or list change during it is met by the paint that
    // follows its end, and a repaint at the same sidereal time orders nothing.
    if (placement_under_way || (placement_fits() && placed.sidereal == local_sidereal_time))
        return;
    // Until its result is taken: a finished future's result arrives later.
    placement_under_way = true;
    // The worker gets these values as they are now and reads no member of the view, since those
    // may change while it runs.
    Placement order;
    order.list_version = list_version;
    order.view_w = view_w;
    order.all_sky = all_sky;
    order.sidereal = local_sidereal_time;
    // The list's array is shared, not copied; its records only read, and
    // none deleted meanwhile (finish_placing()).
    // Made here, so that its memory belongs to this thread's heap, which
    // gives it back when the list is cleared; the worker only fills it.
    order.pixels.resize(objects->size());
    // Moved, so that the pixel array has one owner and data() in the worker writes into this very
    // memory instead of detaching to a copy.
    const auto result = std::make_shared<Placement>(std::move(order));
    placing.setFuture(QtConcurrent::run([list = *objects, result] {
        QPoint *pixels = result->pixels.data();
        for (int i = 0; i < list.size(); ++i) {
            const ZOR_object *object = list.at(i);
            // Works from the sidereal time ordered and leaves the record unwritten; the selected
            // object's A and Z come from place_one() instead.
            pixels[i] = object->invalid
                            ? QPoint(-1, -1)
                            : zone_pixel(horizontal_coords_at(object->ra_sec, object->decl_arcsec, result->sidereal),
                                         result->view_w, result->all_sky);
        }
        return *result;
    }));
}

void ZOR_sky::finish_placing()
{
    // Only the worker's end is awaited. Its result still arrives through the finished signal, and
    // placement_under_way stays set until then; if list_changed() has raised the version
    // meanwhile, placement_fits() turns that result down.
    placing.waitForFinished();
}

// A short list is placed on each paint; a long one's placement is let go.
void ZOR_sky::forget_placement_of_short_list()
{
    // A placement still under way is left alone. What is let go is considerable: 200000 points of
    // two ints take about 1.6 MB.
    if (placed_away() || placed.pixels.isEmpty() || placement_under_way)
        return;
    placed = Placement();
}

const QImage &ZOR_sky::background(int s)
{
    const qreal ratio = devicePixelRatioF();
    // Only whether the sidereal time is known goes into the key, not its value, so the passing of
    // time does not redraw the grid. The ratio is kept in hundredths: 1.25 becomes 125.
    const QVector<int> key = {width(), height(), s, all_sky, ha_grid, local_sidereal_time >= 0,
                              int(ratio * 100), colours == &night_colours};
    if (key != background_key) {
        background_key = key;
        // In device pixels: a 400 by 300 widget at ratio 2 gets an 800 by 600 image. With the
        // ratio set on it, the painter still works in the widget's coordinates.
        background_image = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        background_image.setDevicePixelRatio(ratio);
        // A new QImage has undefined contents; cleared, it lets the widget's own background show
        // round the disc.
        background_image.fill(Qt::transparent);
        QPainter painter(&background_image);
        draw_background(painter, s, ha_grid ? ::ha_grid(s, all_sky, local_sidereal_time) : ::az_grid(s, all_sky), *colours);
    }
    return background_image;
}

// Sets the pixels of each object's circle directly: the same pixels the
// ellipse would draw, found once per mark size by drawing one.
void ZOR_sky::stamp_objects(QImage &canvas, int m, const QVector<QPoint> *pixels)
{
    const int ratio = qMax(1, qRound(canvas.devicePixelRatio()));
    // Size and ratio in one number: m = 5 at ratio 2 gives 502. The colour is not part of it, as
    // only the shape is kept.
    if (mark_pixels_size != m * 100 + ratio) {
        mark_pixels_size = m * 100 + ratio;
        // The image reaches 3 * m to each side of the centre, which leaves room for a circle of
        // radius m with its 2 pixel pen.
        const int half = 3 * m;
        QImage mark(QSize(2 * half + 1, 2 * half + 1) * ratio, QImage::Format_ARGB32_Premultiplied);
        mark.setDevicePixelRatio(ratio);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
        painter.drawEllipse(QPoint(half, half), m, m);
        painter.end();
        mark_pixels.clear();
        // Without antialiasing a pixel is either drawn or fully transparent, so the alpha alone
        // tells which belong to the ring. The offsets are in device pixels.
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (qAlpha(mark.pixel(x, y)) != 0)
                    mark_pixels << QPoint(x - half * ratio, y - half * ratio);
    }
    // Written as it is into a premultiplied image, which is right only for an opaque colour, as
    // both palettes have here.
    const QRgb ring = colours->ring.rgba();
    const int width = canvas.width();
    const int height = canvas.height();
    // The call detaches the canvas from the background image it shares its data with, so the rings
    // do not end up in the cached picture.
    uchar *bits = canvas.bits();
    const qsizetype line_bytes = canvas.bytesPerLine();
    const auto stamp = [&](int sky_x, int sky_y) {
        // Besides the (-1, -1) of an object not drawn, this leaves out pixels in the very first
        // column and row; picking does the same.
        if (sky_x <= 0 || sky_y <= 0)
            return;
        const int cx = sky_x * ratio;
        const int cy = sky_y * ratio;
        for (const QPoint &offset : qAsConst(mark_pixels)) {
            const int x = cx + offset.x();
            const int y = cy + offset.y();
            // Writing straight to memory has no clipping by the painter: a ring near the edge
            // would otherwise spill into the next line or beyond the image.
            if (x >= 0 && y >= 0 && x < width && y < height)
                reinterpret_cast<QRgb *>(bits + y * line_bytes)[x] = ring;
        }
    };
    if (pixels) {
        for (const QPoint &pixel : *pixels)
            stamp(pixel.x(), pixel.y());
        return;
    }
    for (const ZOR_object *object : qAsConst(*objects))
        if (!object->invalid)
            stamp(object->sky_x, object->sky_y);
}

void ZOR_sky::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    if (area.height() < 100)
        return;
    const int s = qMin(area.width(), area.height());
    // Set before anything is projected: update_positions(), place_away() and the picking all go by
    // this size.
    view_w = view_h = s;
    const int m = mark_size(s);

    QPainter painter(this);
    painter.setFont(scaled_font(painter.font(), s));
    QPen pen_a(colours->line, 1, Qt::SolidLine);
    QPen pen_b(colours->grey_line, 1, Qt::SolidLine);

    // This holds for an empty list too, so the telescope's mark is also missing then.
    if (!objects_drawable()) {
        painter.drawImage(0, 0, background(s));
        draw_bodies(painter, s, m);
        return;
    }
    // Comes before the marks are drawn, since the telescope's and the selection's are set at the
    // pixels found here.
    update_positions();
    // Shares the cached image's data until stamp_objects() writes to it.
    QImage canvas = background(s);
    if (!placed_away()) {
        stamp_objects(canvas, m);
    } else {
        place_away();
        // Until the first placement of this list is done, without objects.
        if (placement_fits())
            stamp_objects(canvas, m, &placed.pixels);
    }
    painter.drawImage(0, 0, canvas);
    draw_bodies(painter, s, m);

    const int pen_width = s >= 450 ? 2 : 1;
    pen_a.setWidth(2);
    if (telescope_reported)
        draw_telescope(painter, pen_b, m, pen_width);
    draw_selection(painter, pen_a, pen_b, m, pen_width);
}

// An upright cross, open in the middle, in a circle: with m = 5 the arms run from 4 to 14 pixels
// from the centre and the circle has radius 15.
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
    // The list may have become shorter since the row was selected, so the index is tested again
    // before use.
    if (selected < 0 || selected >= objects->size() || objects->at(selected)->invalid)
        return;
    const ZOR_object *object = objects->at(selected);
    // An object outside the zone gets no cross, but its text is still written. The diagonal arms
    // keep the cross apart from the telescope's upright one.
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
    // The angles are kept in arc seconds: 162000 is written as 45.000 degrees.
    const QStringList lines = {
        tr("Name = ") + elided_line(object->name, shown_line_chars),
        tr("R.A. = ") + QString::fromLatin1(format_hms(object->ra_sec)),
        tr("Decl. = ") + QString::fromLatin1(format_dms(object->decl_arcsec)),
        tr("Epoch = ") + object->epoch_str,
        tr("A = ") + degrees.arg(object->a_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')),
        tr("Z = ") + degrees.arg(object->z_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')),
    };
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(5, 15 * (i + 1), lines.at(i));
}

// Beneath the telescope and the selection, which matter more. The names
// come last, each with a ring of the sky's colour round its letters, so that
// a star's mark or the Moon beside a planet never covers or blurs its name.
void ZOR_sky::draw_bodies(QPainter &painter, int s, int m) const
{
    if (!bodies_shown)
        return;
    const QVector<ZOR_sky_body> bodies = sky_bodies(s, all_sky, wall_clock_now(), local_sidereal_time);
    // Without the restore at the end, the antialiasing would carry over to the telescope's and the
    // selection's lines, which the same painter draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With m = 5 a planet's dot has radius 3; it is never below 2.
    const int radius = qMax(2, m / 2 + 1);
    const QFontMetrics metrics = painter.fontMetrics();
    QVector<QSize> sizes;
    for (const ZOR_sky_body &body : bodies) {
        if (!body.planet) {
            draw_moon(painter, body.pixel, 2 * m, body.lit_fraction, body.sun_direction);
            // The Moon has no name to place, but its empty size keeps sizes in step with bodies,
            // as the loop over the names uses one index for bodies and places.
            sizes << QSize();
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours->planet);
        painter.drawEllipse(body.pixel, radius, radius);
        sizes << QSize(metrics.horizontalAdvance(planet_name(*body.planet)), metrics.height());
    }
    const QVector<QRect> places = body_label_places(bodies, sizes, s, radius, 2 * m);
    for (int i = 0; i < bodies.size(); ++i) {
        if (!bodies.at(i).planet)
            continue;
        QPainterPath name;
        // addText() takes the baseline, not the top, hence the ascent added.
        name.addText(QPointF(places.at(i).left(), places.at(i).top() + metrics.ascent()), painter.font(),
                     planet_name(*bodies.at(i).planet));
        // The 3 pixel pen runs along the letters' outline, half of it inside them. The fill has to
        // come second to cover that half.
        painter.strokePath(name, QPen(colours->disc, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(name, colours->planet);
    }
    painter.restore();
}

// The disc dark, then its lit part: the half toward the Sun, with the
// terminator, a half ellipse, taking from it (crescent) or adding to it
// (gibbous).
void ZOR_sky::draw_moon(QPainter &painter, const QPoint &centre, int radius, double lit_fraction,
                        double sun_direction) const
{
    painter.save();
    painter.translate(centre);
    // The angle comes in radians and rotate() takes degrees. From here on the Sun lies toward
    // positive x, so the lit half is always the right one.
    painter.rotate(sun_direction * 180 / M_PI);
    const double r = radius;
    painter.setPen(QPen(colours->line, 1));
    painter.setBrush(colours->moon_dark);
    painter.drawEllipse(QPointF(0, 0), r, r);
    // Half the width of the terminator's ellipse: a lit fraction of 0.25 gives r / 2, 0.5 gives 0,
    // a straight edge, and 1 gives r, the full disc.
    const double terminator = r * std::fabs(2 * lit_fraction - 1);
    QPainterPath lit(QPointF(0, -r));
    // From the top clockwise over the right side to the bottom; arcTo() counts positive angles
    // counterclockwise.
    lit.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 90, -180);
    // Back from the bottom to the top: by the left side from half lit on, which adds to the lit
    // half, and by the right side below that, which takes from it.
    lit.arcTo(QRectF(-terminator, -r, 2 * terminator, 2 * r), 270, lit_fraction >= 0.5 ? -180 : 180);
    lit.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours->moon_lit);
    painter.drawPath(lit);
    painter.restore();
}

// Translated at each call, so after a change of language the next paint shows the new names.
QString ZOR_sky::planet_name(ZOR_planet planet)
{
    switch (planet) {
    case ZOR_planet::mercury: return tr("Mercury");
    case ZOR_planet::venus: return tr("Venus");
    case ZOR_planet::mars: return tr("Mars");
    case ZOR_planet::jupiter: return tr("Jupiter");
    case ZOR_planet::saturn: return tr("Saturn");
    case ZOR_planet::uranus: return tr("Uranus");
    case ZOR_planet::neptune: return tr("Neptune");
    }
    return QString();
}

void ZOR_sky::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int mx = event->pos().x();
    const int my = event->pos().y();
    if (objects_drawable()) {
        // Squared distances are compared. A press has to be less than 10 pixels away: 6 across and
        // 7 down gives 85 and counts, 6 and 8 gives 100 and does not. Of equally near objects the
        // first in the list wins.
        int best = view_w * view_w + view_h * view_h;
        int found = -1;
        // A list placed away is picked on its latest placement (none yet: nothing to pick).
        const bool away = placed_away();
        const int count = !away ? objects->size() : placement_fits() ? placed.pixels.size() : 0;
        for (int i = 0; i < count; ++i) {
            // A null object stands for a list placed away, whose pixels are in placed and not in
            // the records. Invalid objects need no test there, as the worker gave them (-1, -1).
            const ZOR_object *object = away ? nullptr : objects->at(i);
            if (object && object->invalid)
                continue;
            const QPoint pixel = object ? QPoint(object->sky_x, object->sky_y) : placed.pixels.at(i);
            if (pixel.x() <= 0 || pixel.y() <= 0)
                continue;
            const int dy = pixel.y() - my;
            const int dx = pixel.x() - mx;
            const int distance = dy * dy + dx * dx;
            if (distance < 100 && distance < best) {
                best = distance;
                found = i;
            }
        }
        if (found >= 0) {
            selected = found;
            share_selection();
            if (list_window)
                list_window->select_from_sky(found);
        }
    }
    update();
}

// Qt reports the second press of a quick pair as a double click; it picks as a single press does.
void ZOR_sky::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ZOR_sky::select_row(int row)
{
    forget_placement_of_short_list();
    if (row < 0 || objects->isEmpty())
        selected = -1;
    else
        selected = qMin(row, objects->size() - 1);
    update();
    share_selection();
}

void ZOR_sky::list_changed()
{
    // Raised first, so that the placement held, and one still under way for the old list, no
    // longer fits.
    ++list_version;
    forget_placement_of_short_list();
    // Brings selected back within the list before share_selection() passes it on.
    follow_list();
    share_selection();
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
    // The objects are not drawn in this state, so their change needs no repaint.
    if (telescope->invalid || local_sidereal_time < 0)
        return;
    update();
}

void ZOR_sky::telescope_position_reported()
{
    // Asks for no repaint itself; the mark appears with the next paint that draws the objects.
    telescope_reported = true;
}

void ZOR_sky::telescope_moved()
{
    // With an empty list the paint does not draw the telescope, so its move changes nothing to be
    // seen.
    if (objects->isEmpty()) {
        selected = -1;
        share_selection();
        return;
    }
    if (telescope->invalid || local_sidereal_time < 0)
        return;
    // The new place is not worked out here: the paint projects the telescope and the objects
    // afresh.
    update();
}
