#pragma once

#include "app/status_fields.h"
#include "astro/zor_object.h"
#include "gui/night_vision.h"
#include "plan/sky_clock.h"
#include "tcs/link_reply.h"
#include "tcs/link_request.h"
#include "tcs/mode_policy.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QTranslator>

class QAction;
class QPushButton;
class QTimer;
class ZOR_about;
class ZOR_help;
class ZOR_list;
class ZOR_plan;
class ZOR_tonight;
class ZOR_find;
class ZOR_sky;
class ZOR_status_fields;
class ZOR_night_log;
class ZOR_night_recorder;
class ZOR_log_window;

namespace Ui { class ZOR_Obj_List; }

// The observer's console: the object form, the telescope's state and the
// link to the telescope control web service. Its ZOR_object part is only the
// interface through which a chosen target reaches the form.
//
// Its members are defined in three files: app/zor_obj_list.cpp (start-up,
// the form and the menu commands), tcs/zor_obj_list_link.cpp (the telescope
// link: polling, commands, web host and password) and
// doc/zor_obj_list_language.cpp (the translators and the language switch).
class ZOR_Obj_List : public QMainWindow, public ZOR_object
{
    Q_OBJECT

public:
    explicit ZOR_Obj_List(QWidget *parent = nullptr);
    ~ZOR_Obj_List() override;

    // SIGINT and SIGTERM: quits without asking, the unsaved list first put
    // into the recovery file.
    void quit_at_once();
    // Raised and made active, out of the minimized state too.
    void come_forward();
    // The telescope's position as the sky view draws it.
    const ZOR_object &telescope_position() const;
    // What the state replies said of the telescope's sidereal clock; the
    // windows that plan reckon with it.
    ZOR_telescope_clock &telescope_clock() { return reported_clock; }
    // What the night log is told, and the file it writes.
    ZOR_night_recorder *night_recorder() const { return recorder; }

    void set_object(QString ra, QString dec) override;
    void set_object(QString name, QString ra, QString dec) override;
    void set_object(QString name, QString ra, QString dec, QString epoch) override;

protected:
    // Night vision: the buttons' style sheets and the eye icon follow the palette.
    void changeEvent(QEvent *event) override;
    // Closing with unsaved edits in the list asks first.
    void closeEvent(QCloseEvent *event) override;

private slots:
    // In the order of the slot table. The on_zor_* and zor_* slots but
    // on_zor_clear_btn_clicked are the link's, in tcs/zor_obj_list_link.cpp;
    // on_actionNatLang_triggered is in doc/zor_obj_list_language.cpp; the
    // other menu slots and on_zor_clear_btn_clicked in app/zor_obj_list.cpp.
    void on_actionQuit_triggered();
    void on_zor_show_pass_btn_pressed();
    void on_zor_show_pass_btn_released();
    void on_zor_get_btn_clicked();
    void on_zor_send_btn_clicked();
    void on_zor_stop_btn_clicked();
    void on_zor_slew_btn_clicked();
    void on_zor_get_offset_btn_clicked();
    void on_zor_clear_btn_clicked();
    void on_zor_passwd_set_btn_clicked();
    void on_zor_passwd_edt_editingFinished();
    void on_zor_host_btn_clicked();
    void zor_send_finish();
    void zor_get_timer();
    void zor_view_timer();
    void zor_get_finish();
    void zor_get_error(QNetworkReply::NetworkError code);
    void zor_send_error(QNetworkReply::NetworkError code);
    void zor_show_stat_msg();
    void on_zor_host_edt_editingFinished();
    void on_zor_host_cb_highlighted(QString text);
    void on_actionClear_list_triggered();
    void on_actionRead_and_Add_list_triggered();
    void on_actionZOR_List_triggered();
    void on_actionZOR_Sky_triggered();
    void on_actionViewZOR_triggered(bool checked);
    void on_actionAZGrid_triggered(bool checked);
    void on_actionSave_list_triggered();
    void on_actionInsert_Object_triggered();
    void on_actionAdd_Object_triggered();
    void on_actionRemove_Object_triggered();
    void on_actionInsert_Comment_triggered();
    void on_actionNatLang_triggered(bool checked);
    void on_actionAbout_Qt_triggered();
    void on_actionAbout_triggered();
    void on_actionHelp_triggered();
    // The visibility window's menu entry.
    void on_actionZOR_Visibility_triggered();
    // Red on black in every window, for the dark-adapted eye.
    void on_actionNight_Vision_triggered(bool checked);
    void on_actionMoon_and_Planets_triggered(bool checked);
    void on_actionRead_recovered_list_triggered();
    // The table of the whole list tonight.
    void on_actionZOR_Tonight_triggered();
    void on_actionZOR_Find_triggered();
    void on_actionZOR_Night_Log_triggered();

private:
    // doc/zor_obj_list_language.cpp.
    void load_translators();
    // app/zor_obj_list.cpp.
    void insert_from_form(int row);
    // Whether the list may go now: nothing unsaved, or Discard. After Save
    // it is false, and the program quits once the save has ended well.
    bool list_may_go();
    void list_saved();
    void offer_recovered_list();
    // Enabled or not, with the style sheet that shows it (mapped under night vision).
    void set_button_usable(QPushButton *button, bool usable);
    static void set_widget_colors(QWidget *widget, const QString &text_color,
                                  const QString &background_color);
    // The mode label in a mode's colours, or in their night-vision reds.
    void show_mode_colors(const ZOR_mode_colors &day);

    // tcs/zor_obj_list_link.cpp: the telescope link.
    void zor_get_request();
    void zor_send_request(const QString &command_word);
    void zor_stop_request();
    QNetworkReply *start_link_request(const QString &script, const ZOR_query_items &items,
                                      void (ZOR_Obj_List::*finish)(),
                                      void (ZOR_Obj_List::*error)(QNetworkReply::NetworkError));
    QString link_error_text(QNetworkReply *reply) const;
    // Whether a good reply's body outgrew any reply; marks it so if it did.
    bool body_too_large(QNetworkReply *reply) const;
    bool host_acceptable();
    void refuse(const QString &status_text, const QString &error_line);
    void refuse_empty_password();
    // Reports a failed request on stderr and in the status bar; returns the
    // (masked) error text.
    QString report_link_error(QNetworkReply::NetworkError code, QNetworkReply *reply);
    // The warning box of a failed request, then polling resumed and the
    // reply released; resume_awaited_poll: also when a timer request failed.
    void warn_link_failure(const QString &text, QNetworkReply *ZOR_Obj_List::*pending, bool resume_awaited_poll);
    void hasten_poll(int interval);
    void release_reply(QNetworkReply *&reply);
    void apply_state_reply(const ZOR_state_reply &state);
    void show_level(int level);
    void set_command_buttons(int level);
    void show_state_ok(bool was_ok, const std::optional<ZOR_status_fields::Target> &target);
    void show_state_not_ok(bool was_ok, const QString &first_line);
    void show_mode_unknown();
    // A reply's text in the status bar for a while, then any text waiting its turn.
    void show_reply_message(QString text);

    Ui::ZOR_Obj_List *ui;
    // Before the windows that plan with it, and gone after them.
    ZOR_telescope_clock reported_clock;
    ZOR_list *list_window;
    ZOR_sky *sky_window;
    ZOR_plan *plan_window;
    ZOR_tonight *tonight_window;
    ZOR_find *find_window;
    ZOR_log_window *log_window;
    ZOR_night_recorder *recorder = nullptr;
    QList<ZOR_object *> *objects;
    ZOR_object *telescope;
    QString web_host;
    QTimer *get_timer;
    QTimer *view_timer;
    ZOR_status_fields *status_fields = nullptr;
    QElapsedTimer state_age;
    bool quit_confirmed = false;
    bool quit_when_saved = false;
    bool get_from_timer = false;
    int get_interval = 60000;
    int view_interval = 500;
    QNetworkAccessManager net_manager;
    QNetworkReply *get_reply = nullptr;
    QNetworkReply *send_reply = nullptr;
    QString password;
    int passwd_level = 0;
    QString stat_msg;
    QString ra_text;
    QString dec_text;
    QString tel_mode;
    QString shown_mode;
    double tel_a = 0;      // arcseconds
    double tel_z = 0;
    double tel_va = 0;     // arcseconds per second
    double tel_vz = 0;
    double off_a = 0;      // arcseconds; A offset is the azimuth correction times sin Z
    double off_z = 0;
    bool want_offsets = false;
    bool want_coords = false;
    bool state_ok = false;
    QTranslator app_translator;
    QTranslator qt_translator;
    QTranslator qtbase_translator;
    QString app_dir;
    QString app_name;
    QString qm_name;       // base name of the program's translation file
    QString locale_name;
    ZOR_about *about_window;
    ZOR_help *help_window;
    ZOR_night_vision night_vision;
    // The mode colours the label shows by day, once it has shown any.
    std::optional<ZOR_mode_colors> label_colors;
};
