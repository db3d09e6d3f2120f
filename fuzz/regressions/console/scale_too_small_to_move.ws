set time.scale 1e-300
wait 1
