#! args --assets $TESTS/data/aim
# The 2D figure turns its pixel-art rifle toward the pointer within its limits, and fires on
# release; while the shot plays the aim holds still. The weapon sits at screen (352, 360).
load 0
pointer 452 460
frames 2
expect @Hunter.AimAndShoot.Angle == 45
expect @Hunter/Weapon.PixelRotation.Angle == 45
expect @Hunter/Weapon.PixelRotation.currentKey == "45_px_gun"
# Straight above is 90 degrees, cut to MaxAngle; straight below -90, cut to MinAngle and
# kept by the rotation as 330.
pointer 352 700
frames 2
expect @Hunter.AimAndShoot.Angle == 70
expect @Hunter/Weapon.PixelRotation.currentKey == "70_px_gun"
pointer 352 20
frames 2
expect @Hunter.AimAndShoot.Angle == -30
expect @Hunter/Weapon.PixelRotation.Angle == 330
# Fire: a press does nothing, the release starts both shots.
pointer 452 360
hold Mouse0
frames 2
expect @Hunter/Weapon.Animator.state == "Idle"
release Mouse0
frames 3
expect @Hunter/Weapon.Animator.state == "Shoot"
expect @Hunter.Animator.state == "Shoot"
# The muzzle-flash frame is rotated like the rest: its own cache entry.
expect @Hunter/Weapon.SpriteRenderer.sprite == "px_gun_fire"
expect @Hunter/Weapon.PixelRotation.currentKey == "0_px_gun_fire"
# While shooting, the aim holds and a second release fires nothing.
pointer 352 700
press Mouse0
frames 3
expect @Hunter.AimAndShoot.Angle == 0
wait 0.5
expect @Hunter/Weapon.Animator.state == "Idle"
expect @Hunter/Weapon.SpriteRenderer.sprite == "px_gun"
expect @Hunter.AimAndShoot.Angle == 70
expect @Hunter/Weapon.PixelRotation.cacheSize == 5
