#! args --assets $TESTS/data/aim
# The animal under the pointer is highlighted; moving straight from one to the next hides the
# first and shows the second in the same frame; anything else hides it.
load 0
pointer 784 360
frames 2
expect @Deer1/Shell.activeSelf == true
expect @Deer1/Shell.Outline.enabled == true
expect @Deer1/Shell.Outline.width == 4
expect Outline_LookAt.prevController == @Deer1.Outloine_Controller
pointer 856 360
frames 1
expect @Deer1/Shell.activeSelf == false
expect @Deer1/Shell.Outline.width == 0
expect @Deer2.Outline.enabled == true
expect @Deer2.Outline.width == 6
expect @Deer2.activeSelf == true
# A collider that is not an animal, then empty sky.
pointer 1000 360
frames 1
expect @Deer2.Outline.enabled == false
expect @Deer2.activeSelf == true
pointer 784 360
frames 1
expect @Deer1/Shell.activeSelf == true
pointer 640 700
frames 1
expect @Deer1/Shell.activeSelf == false
expect Outline_LookAt.prevController == none
