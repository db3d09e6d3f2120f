#! args --assets $TESTS/../assets
# The shipped account screens say on screen what is wrong (every problem of the form, one
# line each) and when it worked; once they said it only to the log. The menu then shows
# who is logged in, and its account button logs out.
load "Register"
click @Canvas/Panel/RegisterButton
expect @Canvas/Panel/Message.Text.text == "Enter a user name.\nEnter your e-mail address.\nEnter a password.\nType the password again to confirm it."
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example"
type @Canvas/Panel/Password "abc"
type @Canvas/Panel/ConfPassword "abd"
click @Canvas/Panel/RegisterButton
expect @Canvas/Panel/Message.Text.text == "That e-mail address does not look right.\nThe password needs at least 6 characters.\nThe two passwords do not match."
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "secret1"
type @Canvas/Panel/ConfPassword "secret1"
click @Canvas/Panel/RegisterButton
expect @Canvas/Panel/Message.Text.text == "Account \"ann\" created. You can log in now."
expect @Canvas/Panel/Username.InputField.text == ""
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "secret1"
type @Canvas/Panel/ConfPassword "secret1"
click @Canvas/Panel/RegisterButton
expect @Canvas/Panel/Message.Text.text == "That user name is taken."
type @Canvas/Panel/Username "../ann"
click @Canvas/Panel/RegisterButton
expect @Canvas/Panel/Message.Text.text == "That user name cannot be used: no / or \\, at most 200 letters."
# Log in: each refusal says why, and nothing is recorded.
load "Login"
click @Canvas/Panel/LoginButton
expect @Canvas/Panel/Message.Text.text == "Enter your user name."
type @Canvas/Panel/Username "bob"
type @Canvas/Panel/Password "secret1"
click @Canvas/Panel/LoginButton
expect @Canvas/Panel/Message.Text.text == "There is no account with that user name."
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Password "secret2"
click @Canvas/Panel/LoginButton
expect @Canvas/Panel/Message.Text.text == "Wrong password."
expect storestr.LoggedInUser == ""
expect scene.name == "Login"
type @Canvas/Panel/Password "secret1"
click @Canvas/Panel/LoginButton
expect storestr.LoggedInUser == "ann"
frames 2
expect scene.name == "Start Menu"
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Logged in as ann"
expect @Canvas/Rewards/Offers/Account/Label.Text.text == "Log out"
click @Canvas/Rewards/Offers/Account
frames 1
expect storestr.LoggedInUser == ""
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Not logged in"
expect @Canvas/Rewards/Offers/Account/Label.Text.text == "Log in / Register"
click @Canvas/Rewards/Offers/Account
frames 1
expect scene.name == "Login"
