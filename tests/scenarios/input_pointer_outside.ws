#! exit 2
#! stderr input_pointer_outside.ws:4: pointer: 1300 10 is outside the 1280 x 720 screen
# A finger is always on the screen.
pointer 1300 10
