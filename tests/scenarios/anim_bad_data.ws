#! args --assets $TESTS/data/anim
#! stderr broken_refs.json: transition 0 (Idle -> Gallop): unknown state 'Gallop'; left out
#! stderr broken_refs.json: transition 1 (Idle -> Walk): unknown parameter 'run'; the transition is left out
#! stderr broken_refs.json: state 'Spooked': behaviour 'NoSuchBehaviour': unknown type
#! stderr ANIM: controller 'no_such_controller'
#! stderr clip 'stag_idle, stag_walk, stag_die' on 'Limp Stag': no child at 'Head'
#! stderr PathFollower on 'Lost Walker': no path named 'nowhere'
# Data naming unknown states, parameters, types, clips, children or paths is reported when
# it is read, and the scene runs on.
load "Broken Data"
frames 60
expect @"Bad Stag".Animator.state == "Idle"
expect @"Lost Stag".Animator.state == ""
expect @"Limp Stag".Animator.state == "Idle"
expect @"Lost Walker".PathFollower.following == false
