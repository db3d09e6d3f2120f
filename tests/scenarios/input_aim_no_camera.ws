#! args --assets $TESTS/data/ui
#! exit 2
#! stderr input_aim_no_camera.ws:8: aim: no main camera
# Without an enabled camera on an active object tagged "MainCamera" there is no view to
# turn: an error, not a silent nothing.
load "Controls"
set @"Main Camera".Camera.enabled false
aim @Target
