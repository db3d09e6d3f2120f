// The game's own addresses in the platform store. The host and the identifiers are
// configuration (assets/config/store.json), with the shipped values as the fallback.
#pragma once

#include <string>

namespace storelinks {

/// The store host and the two identifiers the pages are made of.
struct Links {
    std::string host = "https://play.google.com";
    std::string appId = "com.wildscope.sniperhunt";
    std::string developerId = "Wildscope+Games";
};

/// Reads store.json text ({"host": ..., "appId": ..., "developerId": ...}, each optional);
/// false with the reason in `why` (unreadable JSON naming line and column, a value that is not
/// text, a host not on https://, an identifier that is not a plain name), `out` untouched.
bool parseLinks(const std::string& text, Links& out, std::string& why);

/// The game's store page: host + "/store/apps/details?id=" + application identifier.
std::string detailsPage();
/// The maker's page: host + "/store/apps/developer?id=" + developer identifier.
std::string developerPage();
/// The store app's own address for rating the game ("market://details?id=...").
std::string ratePage();

} // namespace storelinks
