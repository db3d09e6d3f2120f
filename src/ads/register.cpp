/*
 * Hands the registry on to GoogleAdsNewHunting, which adds its own entries.
 */
#include "ads/register.h"

#include "ads/google_ads.h"

void registerAdsTypes(ws::Registry& r) { GoogleAdsNewHunting::bind(r); }
