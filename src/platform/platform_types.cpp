#include "platform/platform_types.h"

#include "platform/registry.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/adsdk.h"
#include "platform/animation.h"
#include "platform/paths_follow.h"
#include "platform/effects.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace ws {

void registerPlatformTypes(Registry& r) {
    (void)r;
    // One line per engine module, in the order the modules build on each other.
    registerAudioTypes(r);
    registerDeviceTypes(r);
    registerAdSdkTypes(r);
    registerAnimationTypes(r);
    registerPathTypes(r);
    registerEffectsTypes(r);
    registerCameraTypes(r);
    registerUiTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
}

} // namespace ws
