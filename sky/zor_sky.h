#pragma once

#include "astro/bodies.h"
#include "list/list_follower.h"
#include "sky/sky_geometry.h"

#include <QColor>
#include <QFrame>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QVector>

class ZOR_list;
class ZOR_object;
class ZOR_target_list;

namespace Ui { class ZOR_sky; }

// The colours the sky view draws in: the disc, the grid's black and grey
// lines, the object rings, the telescope marker, the selection's cross and
// the selection's text; the Moon's lit and dark parts and the planets.
struct ZOR_sky_colours
{
    QColor disc;
    QColor line;
    QColor grey_line;
    QColor ring;
    QColor telescope;
    QColor selection;
    QColor text;
    QColor moon_lit;
    QColor moon_dark;
    QColor planet;
};

// The visible sky as a disc in horizontal coordinates: the grid, the objects
// of the list inside the working zone, the telescope and the selected object;
// on request also the Moon and the planets.
// The picture is rebuilt on every paint from the list, the telescope record
// and the local sidereal time.
class ZOR_sky : public QFrame, public ZOR_list_follower
{
    Q_OBJECT

public:
    ZOR_sky(QWidget *parent, QList<ZOR_object *> *objects, ZOR_object *telescope);
    ~ZOR_sky() override;

    void retranslateUi();
    void set_view_zor(bool on);
    void set_az_grid(bool on);
    // The Moon and the planets above the horizon, drawn for the computer's
    // clock and the picture's sidereal time; off at start.
    void set_bodies_shown(bool on);
    // The list window, and the target list it keeps, whose selection is
    // this view's.
    void set_list(ZOR_list *list);

    void select_row(int row) override;
    void list_changed() override;
    void telescope_moved();
    // A state reply has given the telescope's position: its mark is drawn
    // from now on, never before (the record's A and Z mean nothing until then).
    void telescope_position_reported();

    // Index of the selected line, -1 for none.
    int selected_row() const { return selected; }

    // From this many objects their places are worked out away from the
    // window's thread: the picture shows them once they are ready (a
    // repaint late at most) and the window stays responsive meanwhile.
    static constexpr int objects_placed_away = 200000;
    // Before the list deletes records: a placement under way reads them.
    // The list window's list calls it; a list kept by hand must too.
    void finish_placing();

protected slots:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

protected:
    // Under night vision red on a dark disc, or the usual colours.
    void changeEvent(QEvent *event) override;

private:
    void share_selection();
    void az_to_pixel(double a_arcsec, double z_arcsec, int *x, int *y) const;
    void follow_list();
    void update_positions();
    void place_one(ZOR_object *object) const;
    // The places of a list placed away, for the picture as it is now.
    struct Placement
    {
        int list_version = -1;
        int view_w = 0;
        bool all_sky = false;
        double sidereal = -1;
        QVector<QPoint> pixels;   // one per object; (-1, -1) when not drawn
    };
    bool placed_away() const { return objects->size() >= objects_placed_away; }
    bool placement_fits() const;
    void place_away();
    void forget_placement_of_short_list();
    bool objects_drawable() const;
    const QImage &background(int s);
    // At each object's pixel, or at the given pixels.
    void stamp_objects(QImage &canvas, int m, const QVector<QPoint> *pixels = nullptr);
    void draw_telescope(QPainter &painter, QPen pen, int m, int pen_width) const;
    void draw_selection(QPainter &painter, QPen pen_a, QPen pen_b, int m, int pen_width) const;
    void draw_bodies(QPainter &painter, int s, int m) const;
    void draw_moon(QPainter &painter, const QPoint &centre, int radius, double lit_fraction, double sun_direction) const;
    static QString planet_name(ZOR_planet planet);

    Ui::ZOR_sky *ui;
    ZOR_list *list_window = nullptr;
    ZOR_target_list *targets = nullptr;
    int view_w;
    int view_h;
    QList<ZOR_object *> *objects;
    int selected = -1;
    ZOR_object *telescope;
    bool telescope_reported = false;
    bool all_sky = false;
    bool view_zor = true;
    bool az_grid = false;
    bool ha_grid = true;
    bool bodies_shown = false;
    const ZOR_sky_colours *colours;

    // The disc and the grid depend only on the drawing size, the projection,
    // the grid and whether the sidereal time is known: drawn once, reused.
    QImage background_image;
    QVector<int> background_key;
    // Pixels of one object mark relative to its centre, as the ellipse draws them.
    QVector<QPoint> mark_pixels;
    int mark_pixels_size = 0;

    // A long list: its version, and the latest placement done.
    int list_version = 0;
    Placement placed;
    QFutureWatcher<Placement> placing;
    bool placement_under_way = false;
};
