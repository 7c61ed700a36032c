#include "app/zor_obj_list.h"
#include "ui_zor_obj_list.h"

#include "app/diagnostics.h"
#include "app/eye_icon.h"
#include "app/link_settings.h"
#include "astro/angles.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTimer>

namespace {

QString now_text()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

ZOR_Obj_List::ZOR_Obj_List(QWidget *parent)
    : QMainWindow(parent), ZOR_object(), ui(new Ui::ZOR_Obj_List)
{
    ui->setupUi(this);

    telescope = new ZOR_object;
    telescope->name = QStringLiteral("Telescope");
    objects = new QList<ZOR_object *>;

    get_timer = new QTimer(this);
    get_timer->setObjectName(QStringLiteral("get_timer"));
    get_timer->setSingleShot(true);
    get_interval = 60000;
    get_timer->setInterval(get_interval);
    get_from_timer = false;
    connect(get_timer, &QTimer::timeout, this, &ZOR_Obj_List::zor_get_timer);

    send_reply = nullptr;
    get_reply = nullptr;
    state_age.start();

    view_interval = 500;
    view_timer = new QTimer(this);
    view_timer->setObjectName(QStringLiteral("view_timer"));
    view_timer->setSingleShot(true);
    view_timer->setInterval(view_interval);
    connect(view_timer, &QTimer::timeout, this, &ZOR_Obj_List::zor_view_timer);

    const ZOR_link_settings settings = read_link_settings();
    ui->zor_host_cb->insertItems(0, settings.preset_hosts);
    set_button_usable(ui->zor_host_btn, false);
    ui->zor_show_pass_btn->setIcon(eye_icon());

    passwd_level = 0;
    password = settings.default_password;
    set_button_usable(ui->zor_send_btn, false);
    set_button_usable(ui->zor_stop_btn, false);
    set_button_usable(ui->zor_slew_btn, false);

    ra_text = QStringLiteral("00:00:00.0");
    dec_text = QStringLiteral("+00:00:00.0");
    tel_mode = QStringLiteral("Unknown");
    shown_mode = tel_mode;

    clock_sidereal_time();
    write_out_line(QStringLiteral("ZOR_Obj_List start ") + now_text());
    write_out_line(QStringLiteral("stime=") + QString::fromLatin1(format_hms(local_sidereal_time)));

    // From here on the sky view draws the telescope, at A = 0, Z = 0 until the first reply.
    telescope->invalid = false;
}

ZOR_Obj_List::~ZOR_Obj_List()
{
    write_out_line(QStringLiteral("ZOR_Obj_List stop ") + now_text());
    delete ui;
    qDeleteAll(*objects);
    delete objects;
    delete telescope;
}

QAction *ZOR_Obj_List::quit_action() const
{
    return ui->actionQuit;
}

void ZOR_Obj_List::set_button_usable(QPushButton *button, bool usable)
{
    button->setEnabled(usable);
    button->setStyleSheet(usable ? QStringLiteral("color: black;") : QStringLiteral("color: gray;"));
}

// The form's overrides chain from the longest form down, each through the
// virtual call, and never touch this window's own record fields.
void ZOR_Obj_List::set_object(QString ra, QString dec)
{
    ui->zor_ra_edt->setText(ra);
    ui->zor_decl_edt->setText(dec);
    ui->zor_obj_edt->clear();
    ui->zor_epoch_edt->clear();
    if (isHidden())
        show();
}

void ZOR_Obj_List::set_object(QString name, QString ra, QString dec)
{
    set_object(ra, dec);
    if (!name.isEmpty())
        ui->zor_obj_edt->setText(name);
}

void ZOR_Obj_List::set_object(QString name, QString ra, QString dec, QString epoch)
{
    set_object(name, ra, dec);
    ui->zor_epoch_edt->setText(epoch);
}

void ZOR_Obj_List::on_actionQuit_triggered()
{
    close();
}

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

// The list, sky, help, about and language commands come with their windows;
// until then these slots do nothing.
void ZOR_Obj_List::on_actionClear_list_triggered() {}
void ZOR_Obj_List::on_actionRead_and_Add_list_triggered() {}
void ZOR_Obj_List::on_actionZOR_List_triggered() {}
void ZOR_Obj_List::on_actionZOR_Sky_triggered() {}
void ZOR_Obj_List::on_actionViewZOR_triggered(bool) {}
void ZOR_Obj_List::on_actionAZGrid_triggered(bool) {}
void ZOR_Obj_List::on_actionSave_list_triggered() {}
void ZOR_Obj_List::on_actionInsert_Object_triggered() {}
void ZOR_Obj_List::on_actionAdd_Object_triggered() {}
void ZOR_Obj_List::on_actionRemove_Object_triggered() {}
void ZOR_Obj_List::on_actionInsert_Comment_triggered() {}
void ZOR_Obj_List::on_actionNatLang_triggered(bool) {}
void ZOR_Obj_List::on_actionAbout_triggered() {}
void ZOR_Obj_List::on_actionHelp_triggered() {}
