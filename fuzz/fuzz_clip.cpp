// Animation clips: read, then played for a few frames by a clip player, so a clip that reads
// but cannot be bound or sampled is found too.
#include "fuzz_common.h"
#include "platform/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::quietOnce();
    ws::Engine& world = wsfuzz::sharedWorld();
    std::string text(reinterpret_cast<const char*>(data), size);
    ws::Animation& anim = world.module<ws::Animation>();
    anim.addClipText("fuzz", text);
    ws::GameObject* o = world.createObject("Rig");
    world.createObject("Arm", o);
    auto* p = o->addComponent<ws::ClipPlayer>();
    p->clip = "fuzz";
    for (int i = 0; i < 3; ++i) world.runFrame();
    world.destroyImmediate(o);
    return 0;
}
