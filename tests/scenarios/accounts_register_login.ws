#! args --assets $TESTS/data/accounts
# Register with Tab and Return, a taken name, then log in: a wrong password, then the
# right one opens "Start Menu".
load "Register"
call @Canvas/Panel/Username.InputField.ActivateInputField
frames 1
expect @Canvas/Panel/Username.InputField.isFocused == true
press Tab
frames 2
expect @Canvas/Panel/Email.InputField.isFocused == true
press Tab
frames 2
expect @Canvas/Panel/Password.InputField.isFocused == true
press Tab
frames 2
expect @Canvas/Panel/ConfPassword.InputField.isFocused == true
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "secret1"
type @Canvas/Panel/ConfPassword "secret1"
frames 1
press Return
frames 2
expect-log "ACCOUNTS: Registration Complete"
expect Register.form != ""
expect @Canvas/Panel/Username.InputField.text == ""
expect @Canvas/Panel/ConfPassword.InputField.text == ""
expect Register.Username == ""
# The same name again: taken, and the file stays as it was.
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "other@example.com"
type @Canvas/Panel/Password "another1"
type @Canvas/Panel/ConfPassword "another1"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Username Taken"
click @Canvas/Panel/ToLogin
frames 1
expect scene.name == "Login"
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Password "secret2"
click @Canvas/Panel/LoginButton
frames 1
expect scene.name == "Login"
expect Login.Lines.count == 3
expect Login.Lines.0 == "ann"
expect Login.Lines.1 == "ann@example.com"
expect Login.Lines.2 != "secret1"
# A name that would leave the folder, and an unknown name, do nothing.
type @Canvas/Panel/Username "../ann"
type @Canvas/Panel/Password "secret1"
click @Canvas/Panel/LoginButton
type @Canvas/Panel/Username "bob"
click @Canvas/Panel/LoginButton
frames 1
expect scene.name == "Login"
type @Canvas/Panel/Username "ann"
call @Canvas/Panel/Password.InputField.ActivateInputField
frames 1
press Return
frames 3
expect scene.name == "Start Menu"
