// Keeping advertisements off what the player needs: the texts they see and the controls they
// can reach, measured as the layout check measures them (render/text_layout.h), against the
// rectangles of the banner and the medium rectangle.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/adsdk.h"
#include "platform/render/text_layout.h"

namespace ws {

/// The seen texts and reachable controls of the game's own canvases (the canvases of the
/// strips and of a full-screen advertisement left out), screen pixels.
std::vector<render::ScreenItem> adObstacles(Engine& world);
/// The same into `scratch`'s storage, for a caller that checks every frame.
const std::vector<render::ScreenItem>& adObstacles(Engine& world, render::LayoutScratch& scratch);

/// The first item `r` crosses by more than a pixel each way, or null.
const render::ScreenItem* firstCrossed(const std::vector<render::ScreenItem>& items, const Rect& r);

/// The first of `candidates` where a strip of kind `k` crosses none of `items` nor `avoid`
/// (another strip, when there is one); nothing when every candidate crosses something.
std::optional<BannerPosition> clearPlace(AdKind k, std::span<const BannerPosition> candidates,
                                         const std::vector<render::ScreenItem>& items, const std::optional<Rect>& avoid,
                                         double screenWidth, double screenHeight);

/// The strips on screen and what each crosses, as "AdBanner & UI/HUD/ammoText" pairs.
std::vector<render::TextOverlap> findAdOverlaps(Engine& world);

} // namespace ws
