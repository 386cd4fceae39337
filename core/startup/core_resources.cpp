/*
 * Registers the library's compiled-in pictures once, however often this is called.
 */
#include "core_resources.h"

#include <QtGlobal>

static void RegisterCoreResources() {
    Q_INIT_RESOURCE(core_resources);
}

void InitCoreResources() {
    static const bool registered = (RegisterCoreResources(), true);
    Q_UNUSED(registered);
}
