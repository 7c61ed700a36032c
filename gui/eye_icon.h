#pragma once

#include <QIcon>

// The eye drawn on the show-password button: 20 x 14 pixels, grey on white,
// or under night vision red on black.
QIcon eye_icon(bool night_vision = false);
