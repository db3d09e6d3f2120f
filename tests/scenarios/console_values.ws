#! stdout 1000
# Values, literals and comparisons of the console language.
expect 12 == 12
expect -3 < 0.5
expect 0.1 == 0.10001 ~ 0.001
expect "a b" == "a b"
expect "say \"hi\"" != "say hi"
expect true != false
expect time.frame == 0
expect scene.index == -1
frames 1
expect scene.index == 0
expect scene.name == "Splash"
expect time.frame == 1
set time.scale 0.5
frames 60
expect time.game == 0.5166667 ~ 0.0001
expect time.real == 1.0166666 ~ 0.001
set time.fixed 0.01
expect time.fixed == 0.01
load "Start Menu"
expect scene.index == 2
expect @"Main Camera".tag == "MainCamera"
expect @"Main Camera".activeSelf == true
expect @"Main Camera".childCount == 0
set @"Main Camera".position.x 4.5
expect @"Main Camera".position.x == 4.5
set @"Main Camera".active false
expect @"Main Camera".active == false
expect tag.MainCamera == 0
set @"Main Camera".active true
expect tag.MainCamera == 1
destroy @"Main Camera"
expect tag.MainCamera == 0
print MainMenu.currentCash
