/*
 * Declares the widget types to one registry: each class with a `bind` describes itself there, and
 * RoundRectGraphic, which has none, is described in place.
 */
#include "widgets/register.h"

#include "platform/registry.h"
#include "widgets/brief_rule.h"
#include "widgets/level_stars.h"
#include "widgets/mode_only.h"
#include "widgets/pixel_rotation.h"
#include "widgets/round_rect_graphic.h"
#include "widgets/shot_feedback.h"
#include "widgets/tip_shapes.h"

namespace ws {

void registerWidgetTypes(Registry& r) {
    // `inherits` names Graphic as the base. These strings are the names scene files use, so
    // changing one breaks scenes holding it.
    r.type<RoundRectGraphic>("RoundRectGraphic")
        .inherits<Graphic>("Graphic")
        .field("radius", &RoundRectGraphic::radius)
        .field("hasTop", &RoundRectGraphic::hasTop);
    TipRing::bind(r);
    TipArrow::bind(r);
    ModeOnly::bind(r);
    ShotFeedback::bind(r);
    LevelRule::bind(r);
    BriefRule::bind(r);
    LevelStars::bind(r);
    BriefStars::bind(r);
    SpeciesLabel::bind(r);
    PixelArtRotation::SpriteRenderer::bind(r);
    PixelArtRotation::PixelRotation::bind(r);
}

} // namespace ws
