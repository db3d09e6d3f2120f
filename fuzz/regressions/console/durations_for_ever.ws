frames 99999999999
wait 1e9
wait-real 1e300
until 1 == 2 within 1e300
set time.fixed 1e-300
set time.scale 1e300
frames 2
