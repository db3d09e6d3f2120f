/*
 * Builds the three store addresses from a host and two identifiers. The first request for any page
 * reads the settings file under the engine's asset directory and keeps the outcome for the rest of
 * the process, so a later edit of the file needs a restart. That first request has to come once an
 * engine is current, or the built-in values are the ones kept.
 */
#include "hunt/store_links.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace storelinks {
namespace {

struct Links {
    std::string host = "https://play.google.com";
    std::string appId = "com.wildscope.sniperhunt";
    std::string developerId = "Wildscope+Games";
};

// Accepts 1 to 200 bytes of letters, digits and . _ - +, so a value cannot bring a space, & or /
// into the address it is appended to.
bool plainIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+')) return false;
    return true;
}

const Links& links() {
    static Links l = [] {
        Links out;
        ws::Engine* w = ws::Engine::current();
        if (!w) return out;
        std::filesystem::path file = w->config().assetDir / "config" / "store.json";
        std::ifstream in(file);
        if (!in) return out;
        try {
            nlohmann::json j = nlohmann::json::parse(in);
            // Values go into a second copy: a wrong JSON type throws midway, and the fallback must
            // still be whole then. A key left out keeps its built-in value.
            Links read = out;
            if (j.contains("host")) read.host = j.at("host").get<std::string>();
            if (j.contains("appId")) read.appId = j.at("appId").get<std::string>();
            if (j.contains("developerId")) read.developerId = j.at("developerId").get<std::string>();
            if (read.host.rfind("https://", 0) != 0 || !plainIdentifier(read.appId) || !plainIdentifier(read.developerId)) {
                ws::logError("STORE LINKS: " + file.string() +
                             ": the host must start with https:// and the identifiers be plain names; using the shipped ones");
                return out;
            }
            return read;
        } catch (const std::exception& e) {
            ws::logError("STORE LINKS: " + file.string() + ": " + e.what() + "; using the shipped addresses");
            return out;
        }
    }();
    return l;
}

} // namespace

std::string detailsPage() { return links().host + "/store/apps/details?id=" + links().appId; }
std::string developerPage() { return links().host + "/store/apps/developer?id=" + links().developerId; }
std::string ratePage() { return "market://details?id=" + links().appId; }

} // namespace storelinks
