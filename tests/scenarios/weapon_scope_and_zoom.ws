#! args --assets $TESTS/data/weapon
# The zoom button raises and lowers the scope at every press; a zoomed shot in a campaign
# mode drops the scope one second after the shot and raises it one second later. Q switches
# to the next rifle; R reloads, with the scope down meanwhile and back as it was after.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
set MainMenu.currentGun 2
load 3
frames 2
expect GunHanddle.GunIndex == 2
expect GunHanddle.CurrentGun == @Player/Marksman.Gun
expect @Player/Hunter700.activeSelf == false
press Fire2
frames 2
expect Gun.ins.Zooming == true
press Fire2
frames 2
expect Gun.ins.Zooming == false
wait 1.5
expect Gun.ins.Zooming == false
press Fire2
frames 2
expect Gun.ins.Zooming == true
# The field of view eases toward the first zoom step (no slider: step 0, 40 degrees).
wait 2
expect @Player/Camera.Camera.fieldOfView == 40 ~ 0.5
expect @Player/Marksman/ScopeOverlay.activeSelf == true
expect @Player/RifleCamera.Camera.enabled == false
aim @Stag1/Model/Body
frames 1
press Fire1
frames 2
expect gameManager.ammo == 7
wait 0.9
expect Gun.ins.Zooming == true
wait 0.2
expect Gun.ins.Zooming == false
wait 1
expect Gun.ins.Zooming == true
# The next rifle, and a reload of it.
press Q
frames 2
expect GunHanddle.GunIndex == 3
expect Gun.ins == @Player/Longbow.Gun
expect @Player/Marksman.activeSelf == false
press R
frames 2
expect Gun.isReloading == true
expect Gun.ins.Clip == 0
frames 2
expect Gun.ins.Zooming == false
wait 3.5
expect Gun.isReloading == false
expect Gun.ins.Clip == 3
expect Gun.ins.AmmoIn == 1
