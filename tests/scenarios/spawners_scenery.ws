#! args --assets $TESTS/data/endless
# The scenery spawners and movers in a scene: hazards at five of six positions, road pieces
# 1000 units apart, a timed spawner stopped before its first copy, a copy per frame while the
# screen is held, a car at 2 units per second, one random child, a short-lived object, and
# the enemy drop ten seconds in.
load 7
set @Hazards.activeSelf true
frames 2
expect tag.Enemy == 5
call TEstinstieanieate.Spawn
expect-log "Straight Road spawned."
expect TEstinstieanieate.currentOffset == 2000
call TEstinstieanieate.Spawn
expect TEstinstieanieate.currentOffset == 3000
set @TimedStopped.activeSelf true
set @Timed.activeSelf true
wait 4.1
expect @EndlessBoss.position.x == 0
# Timed: at 2, 3 and 4 s; hazards 5; the stopped one 1.
expect tag.Enemy == 9
destroy @Timed
set @Holder.activeSelf true
hold Mouse0
frames 4
release Mouse0
frames 3
expect @EndlessMedium.position.x == -10
expect tag.Enemy == 13
set @Car.activeSelf true
wait 1
expect @Car.position.x >= 1.9
expect @Car.position.x <= 2.1
set @Pick.activeSelf true
frames 1
set @Fleeting.activeSelf true
wait 1.4
expect @Fleeting.activeSelf == true
expect tag.Fleeting == 1
wait 0.2
expect tag.Fleeting == 0
set @Drop.activeSelf true
wait 9.9
expect Generateenemy.enemycount == 0
wait 0.2
expect Generateenemy.enemycount == 10
expect tag.Enemy == 23
