/*
 * Sets the application name and the test mode before asking for the settings path, since standard
 * locations depend on both, then replaces the file's contents, creating its folder if needed.
 */
#include "program_settings.h"

#include "app/link_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool set_up_as_program(const QByteArray &user_settings)
{
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
    QStandardPaths::setTestModeEnabled(true);
    QFile file(user_settings_path());
    return QDir().mkpath(QFileInfo(file).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(user_settings) == user_settings.size();
}
