#pragma once

#include <QString>

#include <functional>

// Where the save dialog proposes to save a list last read from or saved to
// last_file: that file again, or, when its folder cannot be written (a sample
// list read from the system's documentation), the same name in the user's
// documents folder. None without a last file.
QString proposed_save_path(const QString &last_file, const QString &documents_folder,
                           const std::function<bool(const QString &folder)> &writable);
