#pragma once

#include <QByteArray>

// Sets a test up as the program: named after it (the files beside it carry
// its name), with the toolkit's test folders, and with the user's settings
// file holding these contents. False when the file cannot be written.
bool set_up_as_program(const QByteArray &user_settings);
