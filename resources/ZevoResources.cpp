#include "ZevoResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the rcc function in the enclosing scope, so it
// runs in a function at global scope rather than in a namespace.
static bool registerAll()
{
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(translations);
    return true;
}

void initZevoResources()
{
    static const bool registered = registerAll();
    Q_UNUSED(registered);
}
