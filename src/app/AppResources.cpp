/*
 * Registers the toolbar resource file only once per process, however often called.
 */
#include "app/AppResources.h"

#include <QtGlobal>

static void InitResourcesOnce() {
    Q_INIT_RESOURCE(toolbar);
}

void hl::InitAppResources() {
    static const bool done = (InitResourcesOnce(), true);
    (void)done;
}
