#include "list/save_place.h"

#include <QDir>
#include <QFileInfo>

QString proposed_save_path(const QString &last_file, const QString &documents_folder,
                           const std::function<bool(const QString &folder)> &writable)
{
    if (last_file.isEmpty())
        return QString();
    const QFileInfo file(last_file);
    if (writable(file.absolutePath()) || documents_folder.isEmpty())
        return last_file;
    return QDir(documents_folder).filePath(file.fileName());
}
