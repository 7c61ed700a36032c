#pragma once

#include <QIcon>

// The eye drawn on the show-password button: 20 x 14 pixels, grey on white.
QIcon eye_icon();
