set time.scale 0
wait 0.1
set time.scale 1
wait 0.5
wait-real 0.2
until time.frame > 10 within 1
store-set levelsUnlock 3
store-set-string Username "hunter"
expect store.levelsUnlock == 3
store-flush
store-delete levelsUnlock
