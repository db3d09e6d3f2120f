// The game's own addresses in the platform store. The host and the identifiers are
// configuration (assets/config/store.json), with the shipped values as the fallback.
#pragma once

#include <string>

namespace storelinks {

/// The game's store page: host + "/store/apps/details?id=" + application identifier.
std::string detailsPage();
/// The maker's page: host + "/store/apps/developer?id=" + developer identifier.
std::string developerPage();
/// The store app's own address for rating the game ("market://details?id=...").
std::string ratePage();

} // namespace storelinks
