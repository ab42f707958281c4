#include "VardeloArt.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerArtResources()
{
    Q_INIT_RESOURCE(vardelo_art);
    Q_INIT_RESOURCE(vardelo_verify_art);
}

void vardeloInitArt()
{
    static const bool registered = [] {
        registerArtResources();
        return true;
    }();
    Q_UNUSED(registered);
}
