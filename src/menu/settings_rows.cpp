/*
 * Connects three kinds of settings control to the engine's store. ChoiceSetting and VolumeSetting
 * pick their storage key from an enum field, read the store when enabled, and on input write the
 * new value before show puts it on screen. Neither keeps the value in a member, so the store stays
 * the one source. ResetProgress opens and closes a confirmation panel, and its Confirm erases the
 * progress and reloads the active scene.
 */
#include "menu/settings_rows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "menu/progress_reset.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/stored_setting.h"
#include "state/stored_keys.h"

using namespace ws;

namespace {

// The stored integer is an index into captions, so reordering them changes what already saved
// values mean.
struct Choices {
    const char* key;
    std::vector<std::string> captions;
};

// Both tables are function statics, built on the first call, so the reference returned stays valid
// for the callers.
const Choices& choicesOf(ChoiceSetting::Which w) {
    static const Choices invert{keys::InvertLook, {"OFF", "ON"}};
    static const Choices numbers{kNumberStyleKey, {"1,234.5", "1.234,5"}};
    return w == ChoiceSetting::Which::InvertLook ? invert : numbers;
}

const char* volumeKey(VolumeSetting::Which w) {
    return w == VolumeSetting::Which::Music ? kMusicVolumeKey : kEffectsVolumeKey;
}

constexpr int kVolumeStep = 5;

} // namespace

// ---- ChoiceSetting ----------------------------------------------------------------------

void ChoiceSetting::show(int choice) {
    const Choices& c = choicesOf(setting);
    // Indexes captions directly, so choice must lie between 0 and the caption count less one.
    if (valueText) valueText->text = c.captions[size_t(choice)];
}

void ChoiceSetting::onEnable() {
    const Choices& c = choicesOf(setting);
    show(storedSetting(Engine::current()->store(), c.key, 0, int32_t(c.captions.size()) - 1, 0));
}

void ChoiceSetting::Next() {
    const Choices& c = choicesOf(setting);
    SettingsStore& store = Engine::current()->store();
    const int count = int(c.captions.size());
    // Wraps after the last caption: with two captions, 0 becomes 1, and 1 becomes (1 + 1) % 2 = 0.
    int next = (storedSetting(store, c.key, 0, count - 1, 0) + 1) % count;
    store.setInt(c.key, next);
    // Numbers follow at the next frame anyway; at once, so this frame's texts agree.
    if (setting == Which::NumberStyle) followStoredNumberStyle(store);
    show(next);
}

void ChoiceSetting::bind(Registry& r) {
    // The names stand in the order of the Which enumerators; static, because the registry is
    // handed the list's address.
    static const std::vector<std::string> kWhich{"InvertLook", "NumberStyle"};
    r.type<ChoiceSetting>("ChoiceSetting")
        .enumField("setting", &ChoiceSetting::setting, &kWhich)
        .field("valueText", &ChoiceSetting::valueText)
        .op("Next", &ChoiceSetting::Next);
}

// ---- VolumeSetting ----------------------------------------------------------------------

void VolumeSetting::show(int percent) {
    // Without notifying: showing the stored value is not a new choice.
    if (slider && slider->value() != float(percent)) slider->setValueWithoutNotify(float(percent));
    if (valueText) valueText->text = std::to_string(percent) + " %";
}

void VolumeSetting::onEnable() { show(storedSetting(Engine::current()->store(), volumeKey(bus), 0, 100, 100)); }

// Snaps to the step: 72 / 5 = 14.4 rounds to 14 and stores 70, while 73 gives 14.6 and stores 75.
// NaN and infinity skip the conversion to int, which has no defined result for them, and store
// 100. The final show moves the slider onto the snapped value.
void VolumeSetting::SetPercent(float percent) {
    int v = 100;
    if (std::isfinite(percent))
        v = int(std::clamp(std::round(percent / float(kVolumeStep)) * float(kVolumeStep), 0.0f, 100.0f));
    Engine::current()->store().setInt(volumeKey(bus), v);
    show(v);
}

void VolumeSetting::bind(Registry& r) {
    static const std::vector<std::string> kWhich{"Music", "Effects"};
    r.type<VolumeSetting>("VolumeSetting")
        .enumField("bus", &VolumeSetting::bus, &kWhich)
        .field("slider", &VolumeSetting::slider)
        .field("valueText", &VolumeSetting::valueText)
        .op("SetPercent", &VolumeSetting::SetPercent);
}

// ---- ResetProgress ----------------------------------------------------------------------

void ResetProgress::Ask() {
    if (confirmPanel) confirmPanel->setActive(true);
}

void ResetProgress::Cancel() {
    if (confirmPanel) confirmPanel->setActive(false);
}

// Erasing has to come before the load, so that the reloaded scene finds the store already cleared.
void ResetProgress::Confirm() {
    progress::eraseProgress(Engine::current()->store());
    // The menu seeds a first start's balances as it loads.
    Engine::current()->scenes().load(Engine::current()->scenes().activeIndex());
}

void ResetProgress::bind(Registry& r) {
    r.type<ResetProgress>("ResetProgress")
        .field("confirmPanel", &ResetProgress::confirmPanel)
        .op("Ask", &ResetProgress::Ask)
        .op("Cancel", &ResetProgress::Cancel)
        .op("Confirm", &ResetProgress::Confirm);
}
