// The main window's side of the interface language: the translators loaded
// at start-up and the switch between English and the system's language.

#include "app/zor_obj_list.h"
#include "ui_zor_obj_list.h"

#include "base/diagnostics.h"
#include "app/status_fields.h"
#include "doc/zor_about.h"
#include "doc/zor_help.h"
#include "list/zor_list.h"
#include "plan/zor_plan.h"
#include "plan/zor_tonight.h"
#include "app/zor_log_window.h"
#include "sky/zor_find.h"
#include "sky/zor_sky.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace {

QString outcome(bool ok)
{
    return ok ? QStringLiteral(" Ok!") : QStringLiteral(" Fail...");
}

} // namespace

void ZOR_Obj_List::load_translators()
{
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    locale_name = QLocale::system().name();
    app_dir = QCoreApplication::applicationDirPath();
    app_name = QCoreApplication::applicationName();
    qm_name = app_name + QLatin1Char('_') + locale_name;

    // English: a translator that holds nothing, installed so that the switch
    // only has to reload it.
    app_translator.load(QLocale(QStringLiteral("C")), app_name, QString(), QString(), QString());
    QCoreApplication::installTranslator(&app_translator);

    const bool qt_loaded = qt_translator.load(QStringLiteral("qt_") + locale_name, dir);
    if (qt_loaded)
        QCoreApplication::installTranslator(&qt_translator);
    write_out_line(dir + QStringLiteral("/qt_") + locale_name + outcome(qt_loaded));

    const bool qtbase_loaded = qtbase_translator.load(QStringLiteral("qtbase_") + locale_name, dir);
    if (qtbase_loaded)
        QCoreApplication::installTranslator(&qtbase_translator);
    write_out_line(dir + QStringLiteral("/qtbase_") + locale_name + outcome(qtbase_loaded));
}

void ZOR_Obj_List::on_actionNatLang_triggered(bool checked)
{
    QString help;
    if (checked) {
        bool loaded = app_translator.load(qm_name, app_dir);
        write_out_line(app_dir + QLatin1Char('/') + qm_name + QStringLiteral(".qm") + outcome(loaded));
        if (!loaded) {
            // Russian stands in for a language without a translation, from now on.
            write_out_line(QStringLiteral("Trying Russian... "));
            qm_name = app_name + QStringLiteral("_ru_RU");
            loaded = app_translator.load(qm_name, app_dir);
            write_out_line(app_dir + QLatin1Char('/') + qm_name + QStringLiteral(".qm") + outcome(loaded));
        }
        help = app_dir + QLatin1Char('/') + app_name + QLatin1Char('_') + locale_name + QStringLiteral(".html");
        if (!QFileInfo::exists(help)) {
            write_out_line(QStringLiteral("No Help-file for System locale ") + locale_name
                           + QStringLiteral("... Trying Russian one..."));
            help = app_dir + QLatin1Char('/') + app_name + QStringLiteral("_ru_RU.html");
        }
    } else {
        app_translator.load(QLocale(QStringLiteral("C")), app_name, QString(), QString(), QString());
        help = app_dir + QLatin1Char('/') + app_name + QStringLiteral("_en_US.html");
    }

    // Re-translation is explicit, window by window.
    ui->retranslateUi(this);
    // Level 0 is no level at all: the label keeps the "?" just set.
    if (passwd_level > 0)
        ui->zor_level_lab->setText(tr("Passwd Level = %1 ").arg(passwd_level, 0, 10, QLatin1Char(' ')));
    list_window->retranslate();
    sky_window->retranslateUi();
    plan_window->retranslateUi();
    tonight_window->retranslateUi();
    find_window->retranslateUi();
    log_window->retranslateUi();
    status_fields->refresh();
    about_window->set_about_text();
    help_window->load_help(help);
}
