# Values, literals and comparisons.
expect 12 == 12
expect -3 < 0.5
expect 0.1 == 0.10001 ~ 0.001
expect "say \"hi\"" != "say hi"
frames 1
expect scene.index == 0
set time.scale 0.5
frames 6
set time.fixed 0.01
expect time.fixed == 0.01
print time.game
