#pragma once

#include <QString>
#include <QStringList>

// The settings of the telescope link and of the site, from three files of the same name:
// the shipped defaults beside the executable, the site's file in the
// system's configuration folder (/etc/xdg, QSettings' system scope) and the
// user's own. Key by key the user's file wins over the site's, and the
// site's over the shipped one; a missing file overrides nothing.
struct ZOR_link_settings
{
    QString default_password;
    QStringList preset_hosts;   // in their configured order, empty entries left out
    // [site]: above this azimuth speed, degrees per second, the tracking
    // field warns; a value that is not a positive number leaves the default.
    double azimuth_speed_limit = 1;
    // [log] path: the night log's file; empty for the user's data folder.
    QString log_path;
};

QString shipped_settings_path();
QString system_settings_path();
QString user_settings_path();

ZOR_link_settings read_link_settings(const QString &shipped_path, const QString &system_path,
                                     const QString &user_path);
ZOR_link_settings read_link_settings();
