#! exit 2
#! stderr exit_frozen_wait.ws:5: game time stood still
# Waiting on game time while the clock is frozen cannot end.
set time.scale 0
wait 1
