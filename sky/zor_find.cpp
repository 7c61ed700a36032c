/*
 * Finds sky objects for the form and the list in one of two ways: by the name typed, or as stars
 * within reach around the telescope. A change of the name, the mode, a limit or the language runs
 * search(), which refills the result rows and chooses the first. The chosen row leads to
 * show_chosen() for the details, and to chosen_target() for what to_form() and insert_to_list()
 * hand over. Row numbers index the vector of catalogue indices kept from the last search, so rows
 * and vector must be filled together. Until the first show there is no catalogue and the results
 * stay empty.
 */
#include "sky/zor_find.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "base/diagnostics.h"
#include "base/wall_clock.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown at most, best first: a name typed is meant to be found among them.
const int shown_by_name = 50;

// As a record read from a list holds them ("18:36:56.33", "+38:47:01.3"):
// the form and the list take these, and the list writes its line from them.
QString ra_text(double degrees)
{
    // 360° are 86400 seconds of time, so one degree is 240: 279.23471° gives 67016.33 s, which is
    // 18:36:56.33.
    return QString::fromLatin1(format_hms(degrees * 240));
}

QString decl_text(double degrees)
{
    return QString::fromLatin1(format_dms(degrees * 3600));
}

} // namespace

// Builds the widgets in code and gives them their starting values before any signal is connected.
// Connected earlier, setting a magnitude or the radius would switch the mode to the stars near the
// telescope.
ZOR_find::ZOR_find(QWidget *parent, ZOR_object *form, ZOR_list *list, const ZOR_object *telescope,
                   const ZOR_telescope_clock *telescope_clock)
    : QWidget(parent), form(form), list(list), telescope(telescope), telescope_clock(telescope_clock),
      catalogue_path(QCoreApplication::applicationDirPath() + QStringLiteral("/zor_catalogue.tsv")),
      by_name(new QRadioButton(this)), near_telescope(new QRadioButton(this)), name_edit(new QLineEdit(this)),
      magnitudes_lab(new QLabel(this)), brightest(new QDoubleSpinBox(this)), faintest(new QDoubleSpinBox(this)),
      radius_lab(new QLabel(this)), radius(new QDoubleSpinBox(this)), results(new QListWidget(this)),
      details(new QLabel(this)), to_form_btn(new QPushButton(this)), insert_btn(new QPushButton(this))
{
    setObjectName(QStringLiteral("ZOR_find"));
    by_name->setObjectName(QStringLiteral("find_by_name_rb"));
    near_telescope->setObjectName(QStringLiteral("find_near_rb"));
    name_edit->setObjectName(QStringLiteral("find_name_edt"));
    results->setObjectName(QStringLiteral("find_results"));
    details->setObjectName(QStringLiteral("find_details_lab"));
    details->setWordWrap(true);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    to_form_btn->setObjectName(QStringLiteral("find_to_form_btn"));
    insert_btn->setObjectName(QStringLiteral("find_insert_btn"));
    by_name->setChecked(true);
    for (QDoubleSpinBox *box : {brightest, faintest})
        box->setRange(-2, 8);
    brightest->setValue(5);
    faintest->setValue(7);
    radius->setRange(0.5, 45);
    radius->setValue(10);
    radius->setSuffix(QStringLiteral("°"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(by_name, 0, 0);
    layout->addWidget(name_edit, 0, 1, 1, 4);
    layout->addWidget(near_telescope, 1, 0);
    auto *limits = new QHBoxLayout;
    limits->addWidget(magnitudes_lab);
    limits->addWidget(brightest);
    limits->addWidget(faintest);
    limits->addWidget(radius_lab);
    limits->addWidget(radius);
    limits->addStretch();
    layout->addLayout(limits, 1, 1, 1, 4);
    layout->addWidget(results, 2, 0, 1, 5);
    layout->addWidget(details, 3, 0, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(to_form_btn);
    buttons->addWidget(insert_btn);
    layout->addLayout(buttons, 4, 0, 1, 5);
    resize(520, 560);

    // Typing a name also chooses the search by name. An already checked button emits no signal, so
    // the search is called here as well.
    connect(name_edit, &QLineEdit::textChanged, this, [this] {
        by_name->setChecked(true);
        search();
    });
    // One button's signal is enough: the two radio buttons exclude each other, so this one toggles
    // at either change of mode.
    connect(by_name, &QRadioButton::toggled, this, &ZOR_find::search);
    // Touching a limit chooses the search near the telescope, just as typing chooses the one by
    // name.
    for (QDoubleSpinBox *box : {brightest, faintest, radius})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
            near_telescope->setChecked(true);
            search();
        });
    connect(results, &QListWidget::currentRowChanged, this, &ZOR_find::show_chosen);
    connect(results, &QListWidget::itemDoubleClicked, this, &ZOR_find::to_form);
    connect(to_form_btn, &QPushButton::clicked, this, &ZOR_find::to_form);
    connect(insert_btn, &QPushButton::clicked, this, &ZOR_find::insert_to_list);
    retranslateUi();
    show_chosen();
}

// The search runs again because the rows and the details hold translated text; the choice returns
// to the first row.
void ZOR_find::retranslateUi()
{
    setWindowTitle(tr("ZOR Find"));
    by_name->setText(tr("By name"));
    name_edit->setPlaceholderText(tr("Vega, alf Lyr, HD 172167, M 31, NGC 224 …"));
    near_telescope->setText(tr("Stars near the telescope"));
    magnitudes_lab->setText(tr("magnitudes"));
    radius_lab->setText(tr("within"));
    to_form_btn->setText(tr("To Form"));
    insert_btn->setText(tr("Insert to List"));
    search();
}

// The catalogue is read at the first show, not at construction. Each show searches again, since
// the telescope and the sidereal time have moved on meanwhile.
void ZOR_find::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    read_catalogue();
    search();
}

void ZOR_find::read_catalogue()
{
    // Set before reading, the flag also holds after a failure: the file is tried once in this
    // window's life and the failure is told once.
    if (read_tried)
        return;
    read_tried = true;
    QString error;
    catalogue = ZOR_sky_catalogue::read(catalogue_path, &error);
    if (catalogue)
        return;
    const QString message = tr("Cannot read the sky catalogue %1").arg(error);
    write_err_line(message);
    details->setText(message);
    emit catalogue_failed(message);
}

// Both vectors are emptied first, so that shown_near has entries only after a search near the
// telescope; the rows below rely on this.
void ZOR_find::search()
{
    shown.clear();
    shown_near.clear();
    if (catalogue && by_name->isChecked()) {
        shown = catalogue->find(name_edit->text(), shown_by_name);
    } else if (catalogue) {
        // The telescope's place, or the selected target's while the link reports none.
        const ZOR_object *around = telescope_reported ? telescope : list->target_list()->selected_target();
        // With neither a reported telescope nor a selected target the result stays empty. The
        // magnitude boxes may be set either way round: 7 and 5 search from 5 to 7.
        if (around)
            shown_near = stars_in_reach(*catalogue, around->ra_sec / 240, around->decl_arcsec / 3600, radius->value(),
                                        std::min(brightest->value(), faintest->value()),
                                        std::max(brightest->value(), faintest->value()), local_sidereal_time);
        // Copied in the same order, so entry i of both vectors belongs to row i.
        for (const ZOR_star_in_reach &star : qAsConst(shown_near))
            shown << star.index;
    }
    results->clear();
    for (int i = 0; i < shown.size(); ++i) {
        const ZOR_catalogue_object object = catalogue->object(shown.at(i));
        // The first name, or the first designation for an unnamed object. The fallback is
        // evaluated either way, so every catalogue object needs at least one designation. One
        // named Vega with alf Lyr first, of magnitude 0.03, reads "Vega (alf Lyr), 0.0 m".
        QString line = object.names.value(0, object.designations.first());
        if (!object.names.isEmpty())
            line += QStringLiteral(" (") + object.designations.first() + QLatin1Char(')');
        if (object.magnitude)
            line += QStringLiteral(", %1 m").arg(*object.magnitude, 0, 'f', 1);
        if (!shown_near.isEmpty())
            line += tr(", %1° away, Z = %2°")
                        .arg(shown_near.at(i).distance_degrees, 0, 'f', 1)
                        .arg(shown_near.at(i).z_degrees, 0, 'f', 1);
        results->addItem(line);
    }
    if (!shown.isEmpty())
        results->setCurrentRow(0);
    // Needed when nothing was found: a list that was empty and stays so signals no change of row,
    // and the buttons and details would not be renewed.
    show_chosen();
}

void ZOR_find::choose(int row)
{
    results->setCurrentRow(row);
}

// The table holds marked source texts and tr() runs at each lookup, so the words follow a change
// of language. A code not in the table is shown as it is.
QString ZOR_find::kind_text(const QString &kind)
{
    static const struct
    {
        const char *code;
        const char *text;
    } kinds[] = {
        {"*", QT_TR_NOOP("star")},
        {"g", QT_TR_NOOP("galaxy")},         {"s", QT_TR_NOOP("spiral galaxy")},
        {"s0", QT_TR_NOOP("lenticular galaxy")}, {"sd", QT_TR_NOOP("dwarf spheroidal galaxy")},
        {"e", QT_TR_NOOP("elliptical galaxy")}, {"i", QT_TR_NOOP("irregular galaxy")},
        {"gg", QT_TR_NOOP("group of galaxies")}, {"oc", QT_TR_NOOP("open cluster")},
        {"gc", QT_TR_NOOP("globular cluster")}, {"pn", QT_TR_NOOP("planetary nebula")},
        {"bn", QT_TR_NOOP("bright nebula")},    {"dn", QT_TR_NOOP("dark nebula")},
        {"rn", QT_TR_NOOP("reflection nebula")}, {"en", QT_TR_NOOP("emission nebula")},
        {"sfr", QT_TR_NOOP("star-forming region")}, {"snr", QT_TR_NOOP("supernova remnant")},
    };
    for (const auto &entry : kinds)
        if (kind == QLatin1String(entry.code))
            return tr(entry.text);
    return kind;
}

std::optional<ZOR_find::Target> ZOR_find::chosen_target() const
{
    const int row = results->currentRow();
    // The row is -1 when none is chosen. It is also checked against the vector's size, because
    // search() replaces the vector before the rows and row signals can arrive in between.
    if (!catalogue || row < 0 || row >= shown.size())
        return std::nullopt;
    const ZOR_catalogue_object object = catalogue->object(shown.at(row));
    return Target{object.names.value(0, object.designations.first()), ra_text(object.ra_degrees),
                  decl_text(object.decl_degrees)};
}

void ZOR_find::show_chosen()
{
    const std::optional<Target> target = chosen_target();
    to_form_btn->setEnabled(target.has_value());
    insert_btn->setEnabled(target.has_value());
    if (!target) {
        // Without a catalogue the label keeps its text, so the message of a failed read survives
        // the search that follows it.
        if (catalogue)
            details->clear();
        return;
    }
    const ZOR_catalogue_object object = catalogue->object(shown.at(results->currentRow()));
    const ZOR_horizontal now = horizontal_place(object.ra_degrees * 240, object.decl_degrees * 3600, local_sidereal_time);
    QStringList lines;
    lines << (object.names + object.russian_names + object.designations).join(QStringLiteral(", "));
    lines << tr("R.A. %1, Decl. %2 (J2000); %3").arg(target->ra, target->dec, kind_text(object.kind));
    if (object.magnitude)
        lines.last() += tr(", magnitude %1").arg(*object.magnitude, 0, 'f', 2);
    lines << tr("Now A = %1°, Z = %2°").arg(now.a_arcsec / 3600, 0, 'f', 2).arg(now.z_arcsec / 3600, 0, 'f', 2);
    // The catalogue's places are J2000, hence the epoch. The answer holds for the moment it is
    // made and is renewed when another row is chosen or a search runs.
    lines << visibility_answer(object.ra_degrees * 240, object.decl_degrees * 3600, 2000.0, wall_clock_now(),
                                ZOR_planner_clock(telescope_clock));
    details->setText(lines.join(QLatin1Char('\n')));
}

void ZOR_find::to_form()
{
    // The epoch goes along with the coordinates, which are the catalogue's J2000 values as text.
    if (const std::optional<Target> target = chosen_target())
        form->set_object(target->name, target->ra, target->dec, QStringLiteral("2000.0"));
}

void ZOR_find::insert_to_list()
{
    // Goes in below the current line, so with row 3 current it becomes row 4; in an empty list it
    // becomes row 0.
    if (const std::optional<Target> target = chosen_target())
        list->insert_object(list->target_list()->is_empty() ? 0 : list->current_row() + 1, target->name, target->ra,
                            target->dec, QStringLiteral("2000.0"));
}
