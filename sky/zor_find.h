#pragma once

#include "astro/sky_catalogue.h"

#include <QWidget>

#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ZOR_list;
class ZOR_object;
class ZOR_telescope_clock;

// Finds a target in the built-in sky catalogue: by a name typed, or among the
// stars near the telescope; the chosen one goes to the main window's form, as
// a list line chosen does, or into the list after its current line. The
// catalogue is read when the window is first shown.
class ZOR_find : public QWidget
{
    Q_OBJECT

public:
    // form: the main window's object fields; telescope: the link's position,
    // whose R.A. and Decl. count once telescope_moved(true) said so;
    // telescope_clock: what the link reported of the telescope's sidereal
    // clock, which the visibility answer reckons with as the planner does.
    ZOR_find(QWidget *parent, ZOR_object *form, ZOR_list *list, const ZOR_object *telescope,
             const ZOR_telescope_clock *telescope_clock);

    // Where the catalogue is read from; before the window is first shown.
    void set_catalogue_path(const QString &path) { catalogue_path = path; }
    void telescope_moved(bool reported) { telescope_reported = reported; }
    void retranslateUi();
    // The objects listed, by their index in the catalogue.
    QVector<int> listed() const { return shown; }
    void choose(int row);

signals:
    // The catalogue cannot be read: why, for the status bar.
    void catalogue_failed(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void read_catalogue();
    void search();
    void show_chosen();
    void to_form();
    void insert_to_list();
    // The catalogue object chosen, in the forms the list and the form take.
    struct Target
    {
        QString name;
        QString ra;
        QString dec;
    };
    std::optional<Target> chosen_target() const;
    static QString kind_text(const QString &kind);

    ZOR_object *form;
    ZOR_list *list;
    const ZOR_object *telescope;
    const ZOR_telescope_clock *telescope_clock;
    bool telescope_reported = false;
    QString catalogue_path;
    bool read_tried = false;
    std::optional<ZOR_sky_catalogue> catalogue;
    QVector<int> shown;
    // Of the shown, while stars near the telescope are.
    QVector<ZOR_star_in_reach> shown_near;

    QRadioButton *by_name;
    QRadioButton *near_telescope;
    QLineEdit *name_edit;
    QLabel *magnitudes_lab;
    QDoubleSpinBox *brightest;
    QDoubleSpinBox *faintest;
    QLabel *radius_lab;
    QDoubleSpinBox *radius;
    QListWidget *results;
    QLabel *details;
    QPushButton *to_form_btn;
    QPushButton *insert_btn;
};
