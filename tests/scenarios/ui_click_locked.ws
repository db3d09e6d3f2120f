#! args --assets $TESTS/data/ui
#! exit 2
#! stderr ui_click_locked.ws:6: click: the Button on 'Canvas/Locked' is not interactable
# A button the player cannot press cannot be clicked either; its bindings do not run.
load "Controls"
click @Canvas/Locked
