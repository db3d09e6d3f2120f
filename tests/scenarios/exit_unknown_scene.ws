#! exit 2
#! stderr exit_unknown_scene.ws:3: no scene named "Moon Base"
load "Moon Base"
