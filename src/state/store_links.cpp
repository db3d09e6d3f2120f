/*
 * Builds the store addresses from a set of links that is loaded once, at the first request for a
 * page. links() starts from the built-in values and lets parseLinks() replace those that the
 * configuration file names.
 */
#include "state/store_links.h"

#include <nlohmann/json.hpp>

#include "platform/data/json_util.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace storelinks {
namespace {

bool plainIdentifier(const std::string& s) {
    // Identifiers are put into the addresses unescaped, so characters such as & or ? that would
    // alter the query are refused.
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+')) return false;
    return true;
}

const Links& links() {
    // Runs once, at the first call. If no engine is current by then, the built-in values stay for
    // the rest of the run.
    static Links l = [] {
        Links out;
        ws::Engine* w = ws::Engine::current();
        if (!w) return out;
        std::filesystem::path file = w->config().assetDir / "config" / "store.json";
        std::string text, why;
        // A file that cannot be read is passed over without a log line; one that is read but
        // refused is logged.
        if (!ws::readTextFile(file, text, why)) return out;
        if (!parseLinks(text, out, why))
            ws::logError("STORE LINKS: " + file.string() + ":" + why + "; using the shipped addresses");
        return out;
    }();
    return l;
}

} // namespace

bool parseLinks(const std::string& text, Links& out, std::string& why) {
    nlohmann::json j;
    if (std::string bad = ws::parseJsonChecked(text, j); !bad.empty()) {
        why = bad;
        return false;
    }
    if (!j.is_object()) {
        why = " the file must hold one object";
        return false;
    }
    // Works on a copy: absent keys keep the caller's values, and a failure halfway leaves `out` as
    // it was.
    Links read = out;
    for (const char* key : {"host", "appId", "developerId"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) {
            why = std::string(" \"") + key + "\" must be text";
            return false;
        }
        std::string& to = std::string(key) == "host" ? read.host : std::string(key) == "appId" ? read.appId : read.developerId;
        to = it->get<std::string>();
    }
    if (read.host.rfind("https://", 0) != 0 || !plainIdentifier(read.appId) || !plainIdentifier(read.developerId)) {
        why = " the host must start with https:// and the identifiers be plain names";
        return false;
    }
    out = std::move(read);
    return true;
}

std::string detailsPage() { return links().host + "/store/apps/details?id=" + links().appId; }
std::string developerPage() { return links().host + "/store/apps/developer?id=" + links().developerId; }
std::string ratePage() { return "market://details?id=" + links().appId; }

} // namespace storelinks
