#! args --assets $TESTS/../assets --screen 1280 720
# `.screenPoint`: where the main camera shows an object, in pixels from the bottom-left corner
# and its depth; a camera at the origin looking along +z with a 60 degree vertical view.
load "Start Menu"
frames 1
set @"Main Camera".position.x 0
set @"Main Camera".position.y 0
set @"Main Camera".position.z 0
set @"Main Camera".eulerAngles.x 0
set @"Main Camera".eulerAngles.y 0
set @"Main Camera".eulerAngles.z 0
set @"Main Camera".Camera.fieldOfView 60
set @Backdrop.position.x 0
set @Backdrop.position.y 0
set @Backdrop.position.z 10
expect @Backdrop.screenPoint.x == 640 ~ 0.01
expect @Backdrop.screenPoint.y == 360 ~ 0.01
expect @Backdrop.screenPoint.z == 10 ~ 0.001
# 2 m right and 1 m up at 10 m: tan 30 degrees * 10 m is half the height.
set @Backdrop.position.x 2
set @Backdrop.position.y 1
set @Backdrop.position.z 10
expect @Backdrop.screenPoint.x == 764.71 ~ 0.05
expect @Backdrop.screenPoint.y == 422.35 ~ 0.05
expect @Backdrop.screenPoint.z == 10 ~ 0.001
# Off the screen yet in front: pixels beyond the edge.
set @Backdrop.position.x -20
set @Backdrop.position.y 0
set @Backdrop.position.z 10
expect @Backdrop.screenPoint.x == -607.08 ~ 0.05
# Turned a quarter to the right, the camera looks along +x.
set @"Main Camera".eulerAngles.x 0
set @"Main Camera".eulerAngles.y 90
set @"Main Camera".eulerAngles.z 0
set @Backdrop.position.x 30
set @Backdrop.position.y 0
set @Backdrop.position.z 0
expect @Backdrop.screenPoint.x == 640 ~ 0.01
expect @Backdrop.screenPoint.z == 30 ~ 0.001
# Behind the camera, or no main camera at all: (0, 0, -1).
set @"Main Camera".eulerAngles.x 0
set @"Main Camera".eulerAngles.y 0
set @"Main Camera".eulerAngles.z 0
set @Backdrop.position.x 0
set @Backdrop.position.y 0
set @Backdrop.position.z -5
expect @Backdrop.screenPoint.x == 0
expect @Backdrop.screenPoint.y == 0
expect @Backdrop.screenPoint.z == -1
set @Backdrop.position.x 0
set @Backdrop.position.y 0
set @Backdrop.position.z 10
set @"Main Camera".active false
expect @Backdrop.screenPoint.x == 0
expect @Backdrop.screenPoint.y == 0
expect @Backdrop.screenPoint.z == -1
