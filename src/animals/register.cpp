#include "animals/register.h"

void registerAnimalTypes(ws::Registry& r) {
    (void)r;
    // One bind per behaviour of this folder.
}
