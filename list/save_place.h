#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Where the save dialog proposes to save a list last read from or saved to
// last_file: that file again, or, when its folder cannot be written (a sample
// list read from the system's documentation), the same name in the first of
// the other folders (the user's documents, then the home folder) that exists
// and can be written; a fresh account may have no documents folder yet. None
// without a last file.
QString proposed_save_path(const QString &last_file, const QStringList &other_folders,
                           const std::function<bool(const QString &folder)> &writable);
// Whether a folder exists and the user may create files in it.
bool writable_folder(const QString &folder);

// Writes bytes to path so that the old file is replaced only by a complete
// new one. On failure the old file stays and reason (when given) says why.
bool save_bytes(const QString &path, const QByteArray &bytes, QString *reason);

// Where a list with unsaved edits goes when the program is stopped by a
// signal, in the user's data folder; the next start offers to read it back.
QString recovery_file_path();
