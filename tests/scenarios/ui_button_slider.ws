#! args --assets $TESTS/data/ui
# A button bound to an operation by name, from the scene file, and a slider of whole numbers
# whose value-changed binding writes the new value into a label.
load "Controls"
expect @Canvas/Zoom.Slider.value == 1
expect @Canvas/Zoom.Slider.wholeNumbers == true
# Plus calls Slider.SetValue with 2.6: the slider keeps whole numbers.
click @Canvas/Plus
expect @Canvas/Zoom.Slider.value == 3
expect @Canvas/ZoomLabel.Text.text == "3"
set @Canvas/Zoom.Slider.value 4.4
expect @Canvas/Zoom.Slider.value == 4
expect @Canvas/ZoomLabel.Text.text == "4"
set @Canvas/Zoom.Slider.value 9
expect @Canvas/Zoom.Slider.value == 5
# Halves round away from zero.
call @Canvas/Zoom.Slider.SetValue 0.5
expect @Canvas/Zoom.Slider.value == 1
expect @Canvas/Zoom.Slider.normalizedValue == 0.2
# Close switches the panel off and writes a greeting, in the order of its bindings.
expect @Canvas/Panel.active == true
click @Canvas/Close
expect @Canvas/Panel.active == false
expect @Canvas/Greeting.Text.text == "closed"
expect @Canvas/Close.Button.isSelected == true
