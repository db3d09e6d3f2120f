# The "Aim Demo" scene of the game's own data: the figure aims its pixel-art rifle at a deer,
# the deer lights up, and a release fires the rifle with its muzzle flash.
load "Aim Demo"
expect scene.index == 8
pointer 827 130
frames 2
expect @Deer1/Highlight.activeSelf == true
expect @Hunter.AimAndShoot.Angle == -4
expect @Hunter/Weapon.PixelRotation.currentKey == "356_px_rifle"
hold Mouse0
frames 1
release Mouse0
frames 3
expect @Hunter/Weapon.Animator.state == "Shoot"
expect @Hunter/Weapon.PixelRotation.currentKey == "356_px_rifle_fire"
wait 0.5
expect @Hunter/Weapon.SpriteRenderer.sprite == "px_rifle"
expect @Hunter.Animator.state == "Idle"
