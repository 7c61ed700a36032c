#pragma once

#include <QStringList>

#include <optional>

// --help and --version: their text on standard output and the exit status,
// before any window or display is needed; none for a start as usual. Options
// this does not know (the toolkit's own, such as -platform) are left to the
// toolkit. Needs an application object (for the program's name in the usage line).
std::optional<int> answer_command_line(const QStringList &arguments);
