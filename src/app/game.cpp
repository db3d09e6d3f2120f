/*
 * Settles what a run needs before its Engine is built: the component types, the folder of assets
 * and the EngineConfig. worldConfig asks findAssetDir for the folder, which turns to programDir
 * once neither the argument nor the environment names one. registerAllTypes shares no state with
 * the others.
 */
#include "app/game.h"

#include <cstdlib>
#include <unistd.h>

#include "ads/register.h"
#include "animals/register.h"
#include "hunt/register.h"
#include "menu/register.h"
#include "platform/platform_types.h"
#include "platform/registry.h"
#include "weapon/register.h"
#include "widgets/register.h"

namespace ws {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::get();
    registerPlatformTypes(r);
    registerHuntTypes(r);
    registerAnimalTypes(r);
    registerWeaponTypes(r);
    registerMenuTypes(r);
    registerWidgetTypes(r);
    registerAdsTypes(r);
}

static std::filesystem::path programDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A link that cannot be read gives an empty path, and findAssetDir then skips its search loop.
    return ec ? std::filesystem::path() : p.parent_path();
}

std::filesystem::path findAssetDir(const std::string& override) {
    if (!override.empty()) return override;
    if (const char* env = std::getenv("WILDSCOPE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Climbs parent by parent: for a program in /a/build/bin it tries that folder, /a/build, then
    // /a, and stops short of the root.
    for (auto dir = programDir(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "scenes" / "build.json", ec)) return dir / "assets";
        if (std::filesystem::exists(dir / "share" / "wildscope" / "scenes" / "build.json", ec))
            return dir / "share" / "wildscope";
    }
    return WS_ASSET_DIR;
}

EngineConfig worldConfig(const RunOptions& o, const std::filesystem::path& dataDir, uint64_t defaultSeed) {
    EngineConfig c;
    c.assetDir = findAssetDir(o.assets);
    c.dataDir = dataDir;
    c.seed = o.seed ? *o.seed : defaultSeed;
    c.frameDt = o.frameDt;
    c.screenWidth = o.screenW;
    c.screenHeight = o.screenH;
    return c;
}

} // namespace ws
