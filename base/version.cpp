/*
 * Turns ZOR_VERSION into a QString, so the macro must be a string literal.
 */
#include "base/version.h"

QString program_version()
{
    return QStringLiteral(ZOR_VERSION);
}
