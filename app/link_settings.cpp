/*
 * Gathers the settings from three INI files, looking up each key in the user's file, then the
 * system's, then the shipped one. A missing shipped file or an unusable speed limit is reported as
 * an error line, and reading goes on with what is left and the defaults.
 */
#include "app/link_settings.h"

#include "base/diagnostics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString settings_file_name = QStringLiteral("ZOR_Obj_List.ini");
const QString password_key = QStringLiteral("link/default_password");
const QString host_key_pattern = QStringLiteral("link/preset_host_%1");
const int preset_host_count = 3;
const QString azimuth_speed_limit_key = QStringLiteral("site/azimuth_speed_limit");
const QString log_path_key = QStringLiteral("log/path");

// The value from the first file that has the key, strongest file first.
QString value_of(const QList<const QSettings *> &files, const QString &key)
{
    // A key that is present but empty counts as found, so an empty preset_host_2 in the user's
    // file removes the host that the other files name.
    for (const QSettings *file : files)
        if (file->contains(key))
            return file->value(key).toString();
    return QString();
}

} // namespace

QString shipped_settings_path()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + settings_file_name;
}

QString system_settings_path()
{
    // An organisation without an application names the file after the organisation alone.
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("ZOR_Obj_List")).fileName();
}

QString user_settings_path()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QLatin1Char('/')
           + settings_file_name;
}

ZOR_link_settings read_link_settings(const QString &shipped_path, const QString &system_path,
                                     const QString &user_path)
{
    // Only the shipped file is expected to be there, so its absence alone is reported.
    if (!QFileInfo::exists(shipped_path))
        write_err_line(QStringLiteral("Settings file not found: ") + shipped_path);
    const QSettings shipped(shipped_path, QSettings::IniFormat);
    // Missing site and user files read as empty and override nothing.
    const QSettings system(system_path, QSettings::IniFormat);
    const QSettings user(user_path, QSettings::IniFormat);
    const QList<const QSettings *> files = {&user, &system, &shipped};

    ZOR_link_settings settings;
    // Unlike the other values the password is not trimmed: spaces at its ends count.
    settings.default_password = value_of(files, password_key);
    // The keys are numbered from 1: link/preset_host_1 to link/preset_host_3.
    for (int i = 1; i <= preset_host_count; ++i) {
        const QString host = value_of(files, host_key_pattern.arg(i)).trimmed();
        if (!host.isEmpty())
            settings.preset_hosts << host;
    }
    settings.log_path = value_of(files, log_path_key).trimmed();
    const QString limit_text = value_of(files, azimuth_speed_limit_key).trimmed();
    bool number = false;
    const double limit = limit_text.toDouble(&number);
    if (number && limit > 0 && std::isfinite(limit))
        settings.azimuth_speed_limit = limit;
    else if (!limit_text.isEmpty())
        write_err_line(QStringLiteral("Settings: %1 is not a positive number: %2; %3 is used")
                           .arg(azimuth_speed_limit_key, limit_text)
                           .arg(settings.azimuth_speed_limit));
    return settings;
}

ZOR_link_settings read_link_settings()
{
    return read_link_settings(shipped_settings_path(), system_settings_path(), user_settings_path());
}
