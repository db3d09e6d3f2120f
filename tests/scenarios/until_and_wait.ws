# until, wait and wait-real run frames.
until time.frame >= 30 within 5
expect time.frame == 30
wait 0.5
expect time.game >= 1.0 ~ 0.001
set time.scale 0.25
wait-real 1
expect time.real >= 1.5 ~ 0.001
expect time.game == 1.25 ~ 0.02
