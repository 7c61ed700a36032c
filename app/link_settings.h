#pragma once

#include <QString>
#include <QStringList>

// The two settings of the telescope link. The shipped file lies beside the
// executable; the user's file of the same name, where it exists, overrides
// it key by key.
struct ZOR_link_settings
{
    QString default_password;
    QStringList preset_hosts;   // in their configured order, empty entries left out
};

QString shipped_settings_path();
QString user_settings_path();

ZOR_link_settings read_link_settings(const QString &shipped_path, const QString &user_path);
ZOR_link_settings read_link_settings();
