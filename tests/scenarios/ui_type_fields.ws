#! args --assets $TESTS/data/ui
# Typing into input fields: what the content type and the limit let through, the shown text,
# and the end-edit binding.
load "Controls"
expect @Canvas/Name/Hint.active == true
type @Canvas/Name "Ann  Lee 3"
expect @Canvas/Name.InputField.text == "Ann Lee "
expect @Canvas/Name.InputField.isFocused == false
expect @Canvas/Greeting.Text.text == "Ann Lee "
expect @Canvas/Name/Shown.Text.text == "Ann Lee "
expect @Canvas/Name/Hint.active == false
type @Canvas/Pin "12a345"
expect @Canvas/Pin.InputField.text == "1234"
expect @Canvas/Pin/Shown.Text.text == "****"
# Activating a field selects it at once and starts the edit at the next frame.
call @Canvas/Name.InputField.ActivateInputField
expect @Canvas/Name.InputField.isSelected == true
expect @Canvas/Name.InputField.isFocused == false
frames 1
expect @Canvas/Name.InputField.isFocused == true
call @Canvas/Pin.InputField.Select
expect @Canvas/Name.InputField.isFocused == false
