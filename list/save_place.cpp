#include "list/save_place.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString proposed_save_path(const QString &last_file, const QStringList &other_folders,
                           const std::function<bool(const QString &folder)> &writable)
{
    if (last_file.isEmpty())
        return QString();
    const QFileInfo file(last_file);
    if (writable(file.absolutePath()))
        return last_file;
    for (const QString &folder : other_folders)
        if (!folder.isEmpty() && writable(folder))
            return QDir(folder).filePath(file.fileName());
    return last_file;
}

bool writable_folder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

bool save_bytes(const QString &path, const QByteArray &bytes, QString *reason)
{
    // A write that the system cuts short (a full disk) reports no reason
    // until it is tried again, and the file forgets that reason at its next
    // write or on commit: the rest is written until it goes or fails, and
    // the reason read at once.
    QSaveFile file(path);
    qint64 written = 0;
    if (file.open(QIODevice::WriteOnly)) {
        qint64 part = 0;
        while (written < bytes.size() && (part = file.write(bytes.constData() + written, bytes.size() - written)) > 0)
            written += part;
    }
    if (written == bytes.size() && file.flush() && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

QString recovery_file_path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("recovered.lst"));
}
