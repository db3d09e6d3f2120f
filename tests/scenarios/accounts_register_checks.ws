#! args --assets $TESTS/data/accounts
# The register form's checks: each problem is a warning and nothing is written.
load "Register"
click @Canvas/Panel/RegisterButton
# (their order is checked by the unit tests: each expect-log looks at the lines after the last)
expect-log "ACCOUNTS: Confirm Password Field Empty"
expect Register.form == ""
# Five characters are too short; six pass.
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "abcde"
type @Canvas/Panel/ConfPassword "abcdx"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Password Must Be atleast 6 Characters long"
type @Canvas/Panel/ConfPassword "abcdx"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Passwords Don't Match"
type @Canvas/Panel/Password "abcdef"
type @Canvas/Panel/ConfPassword "abcdeF"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Passwords Don't Match"
expect Register.form == ""
# E-mail addresses: starting or ending with a full stop, no full stop, no at sign.
type @Canvas/Panel/ConfPassword "abcdef"
# (typing into the e-mail field already drops a leading full stop)
set Register.Email ".ann@example.com"
call Register.EmailValidation
expect Register.EmailValid == false
set Register.Email "ann@example.com"
call Register.EmailValidation
expect Register.EmailValid == true
type @Canvas/Panel/Email "ann@example.com."
click @Canvas/Panel/RegisterButton
expect Register.EmailValid == false
expect-log "ACCOUNTS: Email is Incorrect"
type @Canvas/Panel/Email "ann@examplecom"
click @Canvas/Panel/RegisterButton
expect Register.EmailValid == true
expect-log "ACCOUNTS: Email is Incorrect"
type @Canvas/Panel/Email "ann.example.com"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Email is Incorrect"
expect Register.form == ""
# User names that would leave the folder neither register nor touch the file system.
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Username "../ann"
click @Canvas/Panel/RegisterButton
type @Canvas/Panel/Username "a\\b"
click @Canvas/Panel/RegisterButton
type @Canvas/Panel/Username ".."
click @Canvas/Panel/RegisterButton
expect-log "cannot name an account"
expect Register.form == ""
expect @Canvas/Panel/Username.InputField.text == ".."
# Return with a field empty does nothing.
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/ConfPassword ""
frames 1
press Return
frames 2
expect Register.form == ""
expect @Canvas/Panel/Username.InputField.text == "ann"
