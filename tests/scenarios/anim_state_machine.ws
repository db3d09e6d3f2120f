#! args --assets $TESTS/data/anim
#! stderr clip 'stag_walk' event 'ApplyDamage': no component takes it
# An animal's state machine: a bool starts a blended transition, a trigger from any state
# leads into the death state, whose entry callback marks the animal; the clips move its head.
load "Stag Field"
expect @Stag.Animator.state == "Idle"
expect @Stag.Animator.inTransition == false
anim-set @Stag walk true
frames 1
expect @Stag.Animator.inTransition == true
expect @Stag.Animator.state == "Idle"
expect @Stag.Animator.nextState == "Walk"
wait 0.25
# halfway through the 0.5 s blend the head is halfway between the idle pose (0.97 by now)
# and the walking one (1.2)
expect @Stag/Head.localPosition.y == 1.089 ~ 0.01
wait 0.3
expect @Stag.Animator.state == "Walk"
expect @Stag/Head.localPosition.y == 1.2 ~ 0.001
anim-expect @Stag isDead == false
anim-set @Stag die true
frames 1
anim-expect @Stag die == false
anim-expect @Stag isDead == true
expect @Stag.Animator.nextState == "Dead"
wait 0.3
expect @Stag.Animator.state == "Dead"
expect @Stag.Animator.normalizedTime == 0.3 ~ 0.03
# a trigger set again does not enter the death state twice
anim-set @Stag die true
frames 1
expect @Stag.Animator.inTransition == false
wait 1
expect @Stag.Animator.normalizedTime > 1
expect @Stag/Head.localPosition.y == 0.2 ~ 0.001
