/*
 * Builds the main window, which owns the object list, the telescope record and the program's other
 * windows, and wires them together. The list, sky, planning and search windows work on the same
 * objects through pointers, so the order of creation and the order of deletion both matter. Menu
 * commands pass the form's text to the list window or show and hide windows, while set_object
 * brings a target back into the form. Quitting goes through list_may_go, which may put it off
 * until a save has ended; list_saved then triggers it again. Colours that depend on night vision
 * are worked out afresh in changeEvent.
 */
#include "app/zor_obj_list.h"
#include "ui_zor_obj_list.h"

#include "app/link_settings.h"
#include "app/message_history.h"
#include "app/night_recorder.h"
#include "app/status_fields.h"
#include "app/zor_log_window.h"
#include "astro/angles.h"
#include "base/diagnostics.h"
#include "base/durations.h"
#include "doc/zor_about.h"
#include "doc/zor_help.h"
#include "gui/eye_icon.h"
#include "gui/night_vision.h"
#include "gui/screen_place.h"
#include "list/lst_format.h"
#include "list/save_place.h"
#include "list/zor_list.h"
#include "plan/zor_plan.h"
#include "plan/zor_tonight.h"
#include "sky/zor_find.h"
#include "sky/zor_sky.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace {

QString now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// Creates the windows in order of dependence: the shared objects first, then the list and sky
// windows, then those that take pointers to them. Timers and status fields follow, then the log
// and its recorder, and the start is recorded last, when the connections to the recorder stand.
ZOR_Obj_List::ZOR_Obj_List(QWidget *parent)
    : QMainWindow(parent), ZOR_object(), ui(new Ui::ZOR_Obj_List)
{
    ui->setupUi(this);
    load_translators();

    about_window = new ZOR_about(nullptr);
    about_window->set_about_text();
    about_window->hide();
    about_window->setWindowModality(Qt::ApplicationModal);
    about_window->setWindowFlags(Qt::Dialog);

    help_window = new ZOR_help(nullptr);
    help_window->load_help(app_dir + QStringLiteral("/") + app_name + QStringLiteral("_en_US.html"));
    help_window->hide();

    // The telescope record and the object list are made before any window that keeps a pointer to
    // them, and the destructor frees them after those windows.
    telescope = new ZOR_object;
    telescope->name = QStringLiteral("Telescope");
    objects = new QList<ZOR_object *>;

    list_window = new ZOR_list(nullptr, objects);
    sky_window = new ZOR_sky(nullptr, objects, telescope);
    // The list and the sky view refer to each other, so the first one made gets its pointer
    // through a setter once the second exists.
    list_window->set_sky(sky_window);
    list_window->set_target(this);
    list_window->set_telescope_clock(&reported_clock);
    list_window->show();
    list_window->move(100, 10);
    sky_window->set_list(list_window);
    sky_window->show();
    sky_window->set_view_zor(true);
    sky_window->set_az_grid(true);
    sky_window->move(300, 100);
    // The windows that plan follow the list's lines and its selection.
    plan_window = new ZOR_plan(nullptr, list_window->target_list(), telescope, &reported_clock);
    tonight_window = new ZOR_tonight(nullptr, list_window->target_list(), list_window, &reported_clock);
    // The form that now holds the target comes forward, over the table.
    connect(tonight_window, &ZOR_tonight::target_handed_over, this, &ZOR_Obj_List::come_forward);
    find_window = new ZOR_find(nullptr, this, list_window, telescope, &reported_clock);
    // With the status bar as context object, the connection ends when the bar is destroyed, so the
    // message cannot reach a bar that is gone.
    connect(find_window, &ZOR_find::catalogue_failed, ui->statusbar, [this](const QString &message) {
        ui->statusbar->showMessage(escaped_controls(message));
    });
    // The positions above suit a large screen; on a smaller one every window
    // is moved inside it, now and whenever it is shown again.
    auto *screen_keeper = new ZOR_screen_keeper(this);
    for (QWidget *window : QList<QWidget *>{list_window, sky_window})
        place_on_screen(window);
    for (QWidget *window : QList<QWidget *>{list_window, sky_window, plan_window, tonight_window, find_window, help_window})
        screen_keeper->watch(window);

    get_timer = new QTimer(this);
    get_timer->setObjectName(QStringLiteral("get_timer"));
    // A single-shot timer does not repeat: each further poll needs it to be started again. The
    // status fields read their poll interval from this timer; at 60000 ms a state counts as
    // overdue after two intervals and 5 s, that is 125 s.
    get_timer->setSingleShot(true);
    get_interval = 60000;
    get_timer->setInterval(get_interval);
    get_from_timer = false;
    connect(get_timer, &QTimer::timeout, this, &ZOR_Obj_List::zor_get_timer);
    // The height must be measured before the status fields are made, since they enlarge the bar.
    // If the hint grows from 20 to 90 pixels, the window below becomes 70 pixels taller.
    const int plain_status_bar = ui->statusbar->sizeHint().height();
    status_fields = new ZOR_status_fields(ui->statusbar, get_timer, &reported_clock);
    // The status area is taller than a plain status bar: the window takes
    // that height once, here, so that the form keeps all of its room.
    resize(width(), height() + ui->statusbar->sizeHint().height() - plain_status_bar);
    new ZOR_message_history(ui->statusbar);
    connect(list_window, &ZOR_list::saving_finished, this, &ZOR_Obj_List::list_saved);
    connect(list_window, &ZOR_list::recovery_read, ui->actionRead_recovered_list, [this](bool read) {
        if (read)
            ui->actionRead_recovered_list->setEnabled(false);
    });

    send_reply = nullptr;
    get_reply = nullptr;
    state_age.start();

    view_interval = durations().view_tick_ms;
    view_timer = new QTimer(this);
    view_timer->setObjectName(QStringLiteral("view_timer"));
    view_timer->setSingleShot(true);
    view_timer->setInterval(view_interval);
    connect(view_timer, &QTimer::timeout, this, &ZOR_Obj_List::zor_view_timer);

    const ZOR_link_settings settings = read_link_settings();
    status_fields->set_azimuth_speed_limit(settings.azimuth_speed_limit);
    auto *night_log =
        new ZOR_night_log(settings.log_path.isEmpty() ? ZOR_night_log::default_path() : settings.log_path, this);
    recorder = new ZOR_night_recorder(night_log, this);
    connect(night_log, &ZOR_night_log::problem, ui->statusbar, [this](const QString &message) {
        ui->statusbar->showMessage(escaped_controls(message));
    });
    connect(status_fields, &ZOR_status_fields::clock_warning_changed, recorder, &ZOR_night_recorder::clock_warning);
    connect(list_window, &ZOR_list::file_read, recorder, &ZOR_night_recorder::list_read);
    connect(list_window, &ZOR_list::file_saved, recorder, &ZOR_night_recorder::list_saved);
    // What the file dialog closed on: that the list went in, or out.
    connect(list_window, &ZOR_list::file_read, ui->statusbar, [this](const QString &path, int lines) {
        ui->statusbar->showMessage(tr("Read the list %1 (lines: %2)").arg(escaped_controls(path)).arg(lines));
    });
    connect(list_window, &ZOR_list::file_saved, ui->statusbar, [this](const QString &path, int lines) {
        ui->statusbar->showMessage(tr("Saved the list %1 (lines: %2)").arg(escaped_controls(path)).arg(lines));
    });
    // The log window has no parent and is deleted by hand, whereas the log it reads is a child of
    // this window and so outlives it.
    log_window = new ZOR_log_window(nullptr, night_log);
    screen_keeper->watch(log_window);
    ui->zor_host_cb->insertItems(0, settings.preset_hosts);
    set_button_usable(ui->zor_host_btn, false);
    ui->zor_show_pass_btn->setIcon(eye_icon());

    passwd_level = 0;
    password = settings.default_password;
    set_button_usable(ui->zor_send_btn, false);
    set_button_usable(ui->zor_stop_btn, false);
    set_button_usable(ui->zor_slew_btn, false);

    // Placeholder values until something else is reported; shown_mode starts equal to tel_mode, so
    // the two do not differ at the start.
    ra_text = QStringLiteral("00:00:00.0");
    dec_text = QStringLiteral("+00:00:00.0");
    tel_mode = QStringLiteral("Unknown");
    shown_mode = tel_mode;

    clock_sidereal_time();
    write_out_line(QStringLiteral("ZOR_Obj_List start ") + now_text());
    write_out_line(QStringLiteral("stime=") + QString::fromLatin1(format_hms(local_sidereal_time)));

    // From here on the sky view draws the list; the telescope once a reply places it.
    telescope->invalid = false;
    offer_recovered_list();
    recorder->program_started();
}

// Raising and activating do not restore a minimized window, so that is done first.
void ZOR_Obj_List::come_forward()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// The stop is recorded while the recorder and the log still exist; as children of this window they
// go only after this body has run. The windows are then deleted before the data they point to.
ZOR_Obj_List::~ZOR_Obj_List()
{
    write_out_line(QStringLiteral("ZOR_Obj_List stop ") + now_text());
    recorder->program_stopping();
    delete log_window;
    // This frees only the structure of pointers. The widgets themselves are children of the window
    // and are destroyed with it afterwards.
    delete ui;
    // The windows that point into the list go before it.
    delete tonight_window;
    delete find_window;
    delete plan_window;
    delete sky_window;
    delete list_window;
    delete help_window;
    delete about_window;
    // The list holds plain pointers, so the objects must be deleted one by one before the list
    // itself.
    qDeleteAll(*objects);
    delete objects;
    delete telescope;
}

// The reference is to the live record, so a caller sees later changes and must not keep it beyond
// this window's life.
const ZOR_object &ZOR_Obj_List::telescope_position() const
{
    return *telescope;
}

// An empty colour name means that the widget keeps that colour. When neither colour would change,
// the palette is left alone, which spares the widget a palette change and a repaint.
void ZOR_Obj_List::set_widget_colors(QWidget *widget, const QString &text_color,
                                     const QString &background_color)
{
    QPalette palette = widget->palette();
    const QColor text = text_color.isEmpty() ? palette.color(QPalette::WindowText) : QColor(text_color);
    const QColor background =
        background_color.isEmpty() ? palette.color(QPalette::Window) : QColor(background_color);
    if (text == palette.color(QPalette::WindowText) && background == palette.color(QPalette::Window))
        return;
    if (!text_color.isEmpty())
        palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
    if (!background_color.isEmpty())
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(background));
    widget->setPalette(palette);
}

// The style sheet fixes the text colour, so it has to be adapted to night vision here, and set
// again by changeEvent when the mode changes.
void ZOR_Obj_List::set_button_usable(QPushButton *button, bool usable)
{
    button->setEnabled(usable);
    const QString sheet = usable ? QStringLiteral("color: black;") : QStringLiteral("color: gray;");
    button->setStyleSheet(shows_night_vision(this) ? night_vision_style_sheet(sheet) : sheet);
}

// The form's overrides chain from the longest form down, each through the
// virtual call, and never touch this window's own record fields.
void ZOR_Obj_List::set_object(QString ra, QString dec)
{
    ui->zor_ra_edt->setText(ra);
    ui->zor_decl_edt->setText(dec);
    // Name and epoch are cleared so that those of an earlier target do not stay beside the new
    // coordinates. The longer forms therefore call this one first and fill in their fields
    // afterwards.
    ui->zor_obj_edt->clear();
    ui->zor_epoch_edt->clear();
    if (isHidden())
        show();
}

void ZOR_Obj_List::set_object(QString name, QString ra, QString dec)
{
    set_object(ra, dec);
    if (name.isEmpty())
        return;
    // The field would cut a longer name without a word.
    const int room = ui->zor_obj_edt->maxLength();
    // With room for 20 characters, a name of 26 puts "first 20 of 26" in the status bar and its
    // first 20 characters in the field.
    if (name.size() > room)
        ui->statusbar->showMessage(tr("The name is longer than the form holds: its first %1 of %2 characters are shown")
                                       .arg(room)
                                       .arg(name.size()));
    ui->zor_obj_edt->setText(name.left(room));
}

void ZOR_Obj_List::set_object(QString name, QString ra, QString dec, QString epoch)
{
    set_object(name, ra, dec);
    ui->zor_epoch_edt->setText(epoch);
}

// Also triggered by quit_at_once and list_saved, which set quit_confirmed beforehand so that the
// user is not asked. The flag is set before the windows are closed, so closeEvent does not ask a
// second time.
void ZOR_Obj_List::on_actionQuit_triggered()
{
    if (!quit_confirmed && !list_may_go())
        return;
    quit_confirmed = true;
    const QList<QWidget *> windows = {about_window, help_window, list_window, sky_window,
                                      plan_window, tonight_window, find_window, log_window};
    for (QWidget *window : windows)
        window->close();
    close();
}

// Quits without a question: edits still unsaved go to the recovery file instead. The save under
// way is finished first, because its outcome decides whether such edits remain.
void ZOR_Obj_List::quit_at_once()
{
    list_window->finish_saving();
    if (list_window->has_unsaved_edits())
        list_window->write_recovery_file(recovery_file_path());
    quit_confirmed = true;
    ui->actionQuit->trigger();
}

void ZOR_Obj_List::closeEvent(QCloseEvent *event)
{
    if (quit_confirmed || list_may_go())
        event->accept();
    else
        event->ignore();
}

// True means that quitting may go on now. Both Cancel and Save return false: Cancel drops the
// quit, while Save only puts it off, because the save may still be running when save_list returns.
bool ZOR_Obj_List::list_may_go()
{
    // A save under way decides whether anything is left unsaved.
    list_window->finish_saving();
    if (!list_window->has_unsaved_edits())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, windowTitle(), tr("The objects list has changes that are not saved."),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save) {
        // If save_list leaves no save under way, the flag stays false and the program simply keeps
        // running.
        list_window->save_list();
        // Nothing was under way before: a save now is the one just asked
        // for, and the program quits once it has ended well (list_saved).
        quit_when_saved = list_window->saving_under_way();
    }
    return false;
}

// Called at the end of every save, but it acts only when the user chose to save on quitting, and
// waits while another save is still running.
void ZOR_Obj_List::list_saved()
{
    if (!quit_when_saved || list_window->saving_under_way())
        return;
    // The flag is cleared whatever the outcome. After a failed save the edits are still there and
    // the program stays open, and a later ordinary save will not close it unexpectedly.
    quit_when_saved = false;
    if (!list_window->has_unsaved_edits()) {
        quit_confirmed = true;
        ui->actionQuit->trigger();
    }
}

// The file's existence alone decides whether the menu entry can be used; its contents are not
// looked at here. The entry is disabled again once the list window reports the file as read.
void ZOR_Obj_List::offer_recovered_list()
{
    const bool recovered = QFileInfo::exists(recovery_file_path());
    ui->actionRead_recovered_list->setEnabled(recovered);
    if (recovered)
        ui->statusbar->showMessage(tr("A list not saved when the program was stopped can be read back: "
                                      "File > Read recovered list"));
}

void ZOR_Obj_List::on_actionRead_recovered_list_triggered()
{
    if (list_window->isHidden())
        list_window->show();
    list_window->read_recovery_file(recovery_file_path());
}

// The offsets go back to "0.0" rather than to empty text, so both fields still hold a number.
void ZOR_Obj_List::on_zor_clear_btn_clicked()
{
    ui->zor_obj_edt->clear();
    ui->zor_ra_edt->clear();
    ui->zor_decl_edt->clear();
    ui->zor_epoch_edt->clear();
    ui->zor_offa_edt->setText(QStringLiteral("0.0"));
    ui->zor_offz_edt->setText(QStringLiteral("0.0"));
}

void ZOR_Obj_List::on_actionAbout_Qt_triggered()
{
    QMessageBox::aboutQt(nullptr, QString());
}

// ---- Menu commands ---------------------------------------------------------

void ZOR_Obj_List::on_actionClear_list_triggered()
{
    if (list_window->isHidden())
        list_window->show();
    list_window->on_zor_clr_lst_btn_clicked();
}

void ZOR_Obj_List::on_actionRead_and_Add_list_triggered()
{
    list_window->on_zor_get_lst_btn_clicked();
    if (list_window->isHidden())
        list_window->show();
}

void ZOR_Obj_List::on_actionSave_list_triggered()
{
    list_window->save_list();
}

void ZOR_Obj_List::on_actionZOR_List_triggered()
{
    list_window->setVisible(!list_window->isVisible());
}

void ZOR_Obj_List::on_actionZOR_Sky_triggered()
{
    sky_window->setVisible(!sky_window->isVisible());
}

void ZOR_Obj_List::on_actionZOR_Visibility_triggered()
{
    plan_window->setVisible(!plan_window->isVisible());
}

// Only the mode is switched here; the button sheets, the eye icon and the label colours are redone
// in changeEvent when this window's palette changes.
void ZOR_Obj_List::on_actionNight_Vision_triggered(bool checked)
{
    night_vision.set(checked);
}

// Style sheets, icons and label colours were computed for the mode in force when they were set, so
// a new palette does not correct them. Each button is passed its own enabled state, so only its
// colour is renewed.
void ZOR_Obj_List::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Until the constructor has made the fields, the form is not complete.
    if (event->type() != QEvent::PaletteChange || !status_fields)
        return;
    for (QPushButton *button : {ui->zor_send_btn, ui->zor_stop_btn, ui->zor_slew_btn, ui->zor_host_btn})
        set_button_usable(button, button->isEnabled());
    ui->zor_show_pass_btn->setIcon(eye_icon(shows_night_vision(this)));
    // Before the first call of show_mode_colors there are no colours to restore. The argument here
    // is label_colors itself, so show_mode_colors must not reset that member before it has read
    // the argument.
    if (label_colors)
        show_mode_colors(*label_colors);
    status_fields->refresh();
}

// The day colours are what is remembered, even in night vision. Each change of mode thus converts
// from the originals, and switching back restores them exactly instead of converting a converted
// colour.
void ZOR_Obj_List::show_mode_colors(const ZOR_mode_colors &day)
{
    label_colors = day;
    if (shows_night_vision(this))
        set_widget_colors(ui->zor_state_lab, night_vision_colour(day.text).name(),
                          night_vision_colour(day.background).name());
    else
        set_widget_colors(ui->zor_state_lab, day.text, day.background);
}

void ZOR_Obj_List::on_actionViewZOR_triggered(bool checked)
{
    sky_window->set_view_zor(checked);
}

void ZOR_Obj_List::on_actionAZGrid_triggered(bool checked)
{
    sky_window->set_az_grid(checked);
}

void ZOR_Obj_List::on_actionMoon_and_Planets_triggered(bool checked)
{
    sky_window->set_bodies_shown(checked);
}

void ZOR_Obj_List::on_actionZOR_Tonight_triggered()
{
    tonight_window->setVisible(!tonight_window->isVisible());
}

// Unlike the entries that toggle their window, this one never hides it: choosing it again brings
// an open window to the front.
void ZOR_Obj_List::on_actionZOR_Find_triggered()
{
    find_window->show();
    find_window->raise();
    find_window->activateWindow();
}

void ZOR_Obj_List::on_actionZOR_Night_Log_triggered()
{
    log_window->show();
    log_window->raise();
    log_window->activateWindow();
}

// The row equal to the size is the place after the last line: with 5 lines the new one gets row 5.
void ZOR_Obj_List::on_actionAdd_Object_triggered()
{
    insert_from_form(objects->size());
}

// A current row of -1 becomes 0, so without a selection the line goes to the top; with row 3
// current it is inserted at row 3.
void ZOR_Obj_List::on_actionInsert_Object_triggered()
{
    insert_from_form(objects->isEmpty() ? 0 : qMax(0, list_window->current_row()));
}

// With no current row the comment goes to the top, as an object would.
void ZOR_Obj_List::on_actionInsert_Comment_triggered()
{
    const int row = objects->isEmpty() ? 0 : qMax(0, list_window->current_row());
    list_window->insert_comment(row, ui->zor_obj_edt->text().trimmed());
}

void ZOR_Obj_List::on_actionRemove_Object_triggered()
{
    if (!objects->isEmpty())
        list_window->remove_line(list_window->current_row());
}

// Unusable coordinates turn the form's name into a comment line.
void ZOR_Obj_List::insert_from_form(int row)
{
    // The coordinates and epoch have inner runs of spaces reduced to one, so " 12  30 00 " becomes
    // "12 30 00"; the name loses only its outer spaces.
    const QString ra = ui->zor_ra_edt->text().simplified();
    const QString dec = ui->zor_decl_edt->text().simplified();
    const QString epoch = ui->zor_epoch_edt->text().simplified();
    const QString name = ui->zor_obj_edt->text().trimmed();
    // Only the two coordinates decide between object and comment. The epoch is not tested, and it
    // is dropped when the line becomes a comment.
    if (describes_object(ra, dec))
        list_window->insert_object(row, name, ra, dec, epoch);
    else
        list_window->insert_comment(row, name);
}

// The help returns to its beginning each time it is asked for, wherever the reader had left it.
void ZOR_Obj_List::on_actionHelp_triggered()
{
    help_window->show();
    help_window->scrollToAnchor(QStringLiteral("begin"));
}

// The constructor made this window application-modal, so the other windows take no input until it
// is closed.
void ZOR_Obj_List::on_actionAbout_triggered()
{
    about_window->show();
}
