#! exit 2
#! args --assets $TESTS/data/anim
#! stderr exit_anim_unknown_parameter.ws:6: controller 'stag' has no parameter 'gallop'
# Setting a parameter the controller lacks is an error of the script.
load "Stag Field"
anim-set @Stag gallop true
