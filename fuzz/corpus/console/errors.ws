nosuchcommand 1
expect 1 == "a
frames -1
load 99
set time.scale nope
wait x
