#! args --assets $TESTS/../assets
# A user name that differs from an existing one only in the case of its letters ("ANN"
# beside "ann") is taken: the two read alike on every screen and the menu's account line,
# and a folder that ignores case would hold them as one file. A different name still works.
load "Register"
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "abcdef"
type @Canvas/Panel/ConfPassword "abcdef"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Registration Complete"
type @Canvas/Panel/Username "ANN"
type @Canvas/Panel/Email "ann2@example.com"
type @Canvas/Panel/Password "abcdef"
type @Canvas/Panel/ConfPassword "abcdef"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Username Taken"
expect Register.message.text == "That user name is taken."
type @Canvas/Panel/Username "Annie"
type @Canvas/Panel/Password "abcdef"
type @Canvas/Panel/ConfPassword "abcdef"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Registration Complete"
