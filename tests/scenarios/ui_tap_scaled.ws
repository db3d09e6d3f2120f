#! args --assets $TESTS/data/ui --screen 2560 1440
# A tap on the screen: the pointer over a button, pressed and lifted. The canvas was laid out
# for 1280 x 720, so on this screen everything is twice the size and Plus sits at (2400, 1340).
load "Controls"
pointer 2400 1340
press Mouse0
frames 2
expect @Canvas/Zoom.Slider.value == 3
# A tap on the locked button does nothing; one on Close switches the panel off.
pointer 160 100
press Mouse0
frames 2
expect @Canvas/Panel.active == true
pointer 160 1340
press Mouse0
frames 2
expect @Canvas/Panel.active == false
