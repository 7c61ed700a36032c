#pragma once

#include <QString>

// The program's version, as the build sets it for the program, the simulator
// and the package alike.
QString program_version();
