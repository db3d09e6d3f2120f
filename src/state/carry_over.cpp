/*
 * Refreshes from a live menu first, so its current choice wins; false leaves both outputs
 * untouched.
 */
#include "state/carry_over.h"

namespace carry {

bool chosenAnimalPrices(int& cash, int& diamonds) {
    if (keepLiveAnimalPrices) keepLiveAnimalPrices();
    if (!keptAnimalPrices.valid) return false;
    cash = keptAnimalPrices.cash;
    diamonds = keptAnimalPrices.diamonds;
    return true;
}

} // namespace carry
