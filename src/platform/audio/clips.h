// The clip bank's recipes: every sound of the game made from noise, tones and envelopes.
// A recipe depends only on its clip's name, so the samples are the same on every run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace ws::audio_detail {

struct ClipRecipe {
    ClipInfo info;
    void (*make)(std::vector<float>& out, int rate);
};

/// Every clip of the bank, in the order of Audio::clipNames().
const std::vector<ClipRecipe>& clipRecipes();
/// Index of a clip in clipRecipes(), or -1.
int clipIndex(std::string_view name);
/// Makes the clip's samples (peak at most 1, its exact length).
std::vector<float> synthesise(int index);
/// The clip's samples, made once per process and shared by every world after that (a
/// recipe depends on nothing but its name; `validate` builds a world per level).
std::shared_ptr<const std::vector<float>> sharedSamples(int index);

} // namespace ws::audio_detail
