// Reading and checking the ad configuration file.
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/adsdk/config.h"
#include "platform/data/json_util.h"
#include "platform/log.h"

namespace ws {

using json = nlohmann::json;

namespace {

// In AdKind order, like the arrays they fill. The first three also serve as keys of "countdown".
const char* const kUnitKeys[kAdKindCount] = {"appOpen", "interstitial", "rewarded", "banner", "mediumRectangle"};

// Makes a value from the file fit for one log line: cut after 40 characters, with control
// characters replaced. The unsigned cast matters, because bytes above 127 could otherwise be
// negative and count as control characters.
std::string shown(const std::string& s) {
    std::string out = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return "'" + out + "'";
}

} // namespace

/// Why `c` cannot be used ("" when it can), naming the field.
std::string adConfigProblem(const AdConfig& c) {
    // Stops at the first problem, so a file with several mistakes is corrected one message at a
    // time. It runs for configurations built in code as well as for those read from a file.
    const std::string& k = c.sdkKey;
    // The key is a credential of sorts: messages give its length and the offending place,
    // never the key itself.
    if (k.size() != 86)
        return "\"sdkKey\" must be 86 letters, digits, '-' or '_'; it has " + std::to_string(k.size()) + " characters";
    // The reported position counts from 1: a bad character at index 0 is "character 1".
    for (size_t i = 0; i < k.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char can hold.
        unsigned char ch = static_cast<unsigned char>(k[i]);
        if (!std::isalnum(ch) && ch != '-' && ch != '_')
            return "\"sdkKey\" may hold only letters, digits, '-' and '_'; character " + std::to_string(i + 1) + " is not one";
    }
    for (int u = 0; u < kAdKindCount; ++u) {
        const std::string& id = c.units[size_t(u)];
        // Uppercase digits are refused, since units are later compared as exact text.
        bool ok = id.size() == 16;
        for (char ch : id) ok = ok && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
        if (!ok)
            return std::string("\"units.") + kUnitKeys[u] + "\" must be 16 lowercase hexadecimal digits, got " + shown(id);
    }
    // isfinite refuses NaN and infinity; both 0 and 3600 are allowed.
    auto seconds = [](double v) { return std::isfinite(v) && v >= 0 && v <= 3600; };
    if (!seconds(c.latency)) return "\"standIn.latency\" must be 0 to 3600 seconds";
    if (!seconds(c.initDelay)) return "\"standIn.initDelay\" must be 0 to 3600 seconds";
    // The negated form refuses NaN as well.
    if (!(c.fill >= 0 && c.fill <= 1)) return "\"standIn.fill\" must be true, false or a share from 0 to 1";
    for (double d : c.countdown)
        if (!seconds(d)) return "\"standIn.countdown\" values must be 0 to 3600 seconds";
    if (!seconds(c.bannerRefresh)) return "\"standIn.bannerRefresh\" must be 0 to 3600 seconds";
    if (c.reward.amount < 0) return "\"standIn.reward.amount\" must be 0 or more";
    if (!(std::isfinite(c.revenue) && c.revenue >= 0)) return "\"standIn.revenue\" must be 0 or more";
    return "";
}

// Reads the parsed object into a local configuration and moves it to out only after every check,
// so a failure leaves out untouched. fail logs the reason and returns false, which lets each check
// end with a single return.
template <class Fail>
static bool readAdConfig(const json& j, const std::string& label, AdConfig& out, Fail& fail) {

    AdConfig c;
    c.source = label;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Keys starting with an underscore are passed over silently, so a file can carry notes.
        if (!key.empty() && key[0] == '_') continue;
        // An unknown key only warns: a misspelt "standin" is skipped and the defaults stay in
        // force.
        if (key != "sdkKey" && key != "units" && key != "standIn" && key != "splash") // "splash" is the splash scene's
            logWarning("ADS: " + label + ": unknown key \"" + key + "\" skipped");
    }
    // On a const json, operator[] requires the key to exist, so each lookup here is preceded by
    // contains.
    if (!j.contains("sdkKey") || !j["sdkKey"].is_string()) return fail("\"sdkKey\" is missing or not text");
    c.sdkKey = j["sdkKey"].get<std::string>();
    if (!j.contains("units") || !j["units"].is_object()) return fail("\"units\" is missing or not an object");
    const json& units = j["units"];
    // All the units are required, even for kinds the game does not use.
    for (int u = 0; u < kAdKindCount; ++u) {
        if (!units.contains(kUnitKeys[u]) || !units[kUnitKeys[u]].is_string())
            return fail(std::string("\"units.") + kUnitKeys[u] + "\" is missing or not text");
        c.units[size_t(u)] = units[kUnitKeys[u]].get<std::string>();
    }

    // Optional as a whole and field by field; whatever is absent keeps the default from AdConfig.
    if (j.contains("standIn")) {
        const json& s = j["standIn"];
        if (!s.is_object()) return fail("\"standIn\" must be an object");
        // Holds one message. A later mistake overwrites an earlier one, so the last one found is
        // reported.
        std::string bad;
        // Checks only the type; adConfigProblem checks the ranges below.
        auto number = [&](const char* name, double& to) {
            if (!s.contains(name)) return;
            if (!s[name].is_number()) bad = std::string("\"standIn.") + name + "\" must be a number";
            else to = s[name].get<double>();
        };
        number("latency", c.latency);
        number("initDelay", c.initDelay);
        number("bannerRefresh", c.bannerRefresh);
        number("revenue", c.revenue);
        if (s.contains("fill")) {
            // true becomes a share of 1 and false 0; a number such as 0.3 is taken as it is.
            if (s["fill"].is_boolean()) c.fill = s["fill"].get<bool>() ? 1.0 : 0.0;
            else if (s["fill"].is_number()) c.fill = s["fill"].get<double>();
            else bad = "\"standIn.fill\" must be true, false or a share from 0 to 1";
        }
        if (s.contains("failDisplay")) {
            if (!s["failDisplay"].is_boolean()) bad = "\"standIn.failDisplay\" must be true or false";
            else c.failDisplay = s["failDisplay"].get<bool>();
        }
        if (s.contains("countdown")) {
            const json& cd = s["countdown"];
            if (!cd.is_object()) bad = "\"standIn.countdown\" must be an object";
            else
                for (int k = 0; k < 3; ++k)
                    if (cd.contains(kUnitKeys[k])) {
                        if (!cd[kUnitKeys[k]].is_number())
                            bad = std::string("\"standIn.countdown.") + kUnitKeys[k] + "\" must be a number";
                        else c.countdown[size_t(k)] = cd[kUnitKeys[k]].get<double>();
                    }
        }
        if (s.contains("consent")) {
            // A value that is not text ends in the same error as an unknown word.
            std::string v = s["consent"].is_string() ? s["consent"].get<std::string>() : "";
            if (v == "not-determined") c.consent = ConsentState::NotDetermined;
            else if (v == "applies") c.consent = ConsentState::Applies;
            else if (v == "does-not-apply") c.consent = ConsentState::DoesNotApply;
            else bad = "\"standIn.consent\" must be \"not-determined\", \"applies\" or \"does-not-apply\"";
        }
        if (s.contains("reward")) {
            const json& r = s["reward"];
            if (!r.is_object()) bad = "\"standIn.reward\" must be an object";
            else {
                if (r.contains("label")) {
                    if (!r["label"].is_string()) bad = "\"standIn.reward.label\" must be text";
                    else c.reward.label = r["label"].get<std::string>();
                }
                if (r.contains("amount")) {
                    // Compared as 64-bit before narrowing to int, so 3000000000 is refused instead
                    // of wrapping. 5.0 is refused too, because the JSON library stores it as a
                    // floating-point number.
                    if (!r["amount"].is_number_integer() || r["amount"].get<int64_t>() < 0 ||
                        r["amount"].get<int64_t>() > 1000000000)
                        bad = "\"standIn.reward.amount\" must be a whole number from 0 to 1000000000";
                    else c.reward.amount = int(r["amount"].get<int64_t>());
                }
            }
        }
        // Type errors come first: a field with the wrong type kept its default, which the range
        // checks would accept.
        if (!bad.empty()) return fail(bad);
    }
    std::string problem = adConfigProblem(c);
    if (!problem.empty()) return fail(problem);
    out = std::move(c);
    return true;
}


// Returns true and fills out only for a complete, valid configuration; otherwise it logs one error
// under label and returns false with out unchanged.
bool parseAdConfig(const std::string& text, const std::string& label, AdConfig& out) {
    auto fail = [&](const std::string& why) {
        logError("ADS: " + label + ": " + why + "; advertisements are off");
        return false;
    };
    json j;
    // parseJsonChecked returns the reason as text, and an empty one means j was read.
    if (std::string why = parseJsonChecked(text, j); !why.empty()) return fail("not readable as JSON (" + why + ")");
    // Needed before readAdConfig, which iterates over j by key.
    if (!j.is_object()) return fail("the file must hold one object");
    try {
        return readAdConfig(j, label, out, fail);
    } catch (const json::exception& e) { // a reader mistake must not escape into the frame loop
        return fail(std::string("cannot be read (") + e.what() + ")");
    }
}


} // namespace ws
