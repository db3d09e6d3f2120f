#! args --assets $TESTS/data/aim
#! stderr SPRITE: sprite 'px_nowhere' cannot be loaded: no such sprite
#! stderr SPRITE: PixelRotation on 'Broken' has no sprite to rotate; the renderer is left as it was
#! stderr SPRITE: PixelRotation on 'Nameless' has no sprite to rotate
# Spinners turn by a fixed step every frame; an axis name of two letters turns nothing.
# Sprites that cannot be read are reported and leave their renderers as they were.
load 0
frames 10
expect @Blades.localEulerAngles.z == 22 ~ 0.01
expect @Stuck.localEulerAngles.x == 0
expect @Stuck.localEulerAngles.y == 0
expect @Stuck.localEulerAngles.z == 0
expect @Top.localEulerAngles.y == 33 ~ 0.01
expect-log "px_broken.json: row 2 has 1 pixels, row 1 has 2"
expect @Nameless.PixelRotation.Angle == 270
expect @Broken.PixelRotation.cacheSize == 0
