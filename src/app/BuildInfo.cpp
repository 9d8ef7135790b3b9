/*
 * Returns the version and commit the build defines as macros, or "unknown" for either left
 * undefined.
 */
#include "BuildInfo.h"

#ifndef ZEVO_VERSION
#define ZEVO_VERSION "unknown"
#endif
#ifndef ZEVO_COMMIT
#define ZEVO_COMMIT "unknown"
#endif

QString appVersion()
{
    return QStringLiteral(ZEVO_VERSION);
}

QString appCommit()
{
    return QStringLiteral(ZEVO_COMMIT);
}
