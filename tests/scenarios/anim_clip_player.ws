#! args --assets $TESTS/data/anim
# The rifle's clip player: a cross-fade moves the weights, the bolt clip's normalized time
# runs and holds at 1 once the clip has played to its end.
load "Stag Field"
expect @Rifle.ClipPlayer.current == "rifle_idle"
call @Rifle.ClipPlayer.CrossFade "rifle_bolt"
wait 0.15
anim-expect @Rifle rifle_bolt.weight == 0.5 ~ 0.03
anim-expect @Rifle rifle_idle.weight == 0.5 ~ 0.03
anim-expect @Rifle rifle_bolt.normalizedTime == 0.1875 ~ 0.03
wait 0.25
expect @Rifle.ClipPlayer.current == "rifle_bolt"
anim-expect @Rifle rifle_idle.playing == false
expect @Rifle/Bolt.localPosition.z == -0.2 ~ 0.01
wait 0.5
anim-expect @Rifle rifle_bolt.playing == false
anim-expect @Rifle rifle_bolt.normalizedTime == 1
expect @Rifle.ClipPlayer.isPlaying == false
call @Rifle.ClipPlayer.Play "rifle_bolt"
frames 1
anim-expect @Rifle rifle_bolt.normalizedTime < 0.1
call @Rifle.ClipPlayer.Stop
anim-expect @Rifle rifle_bolt.normalizedTime == 0
