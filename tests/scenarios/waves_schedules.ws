#! args --assets $TESTS/data/endless
# The wave behaviours run from the scene: a generator whose second pass waits 10 % less, an
# action without a prefab that only waits, a wave with no actions (logged, skipped), and one
# spawn point of each spawn type and enemy level.
load 6
set @Generator.activeSelf true
frames 2
expect tag.Enemy == 2
expect @EndlessDeer.position.z == 30
# 3 s pause, then the boss-named action after 2 s: it copies the generator's spawnee.
wait 4.8
expect tag.Enemy == 2
wait 0.4
expect tag.Enemy == 3
frames 3
expect-log "wave 1 \"empty\" has no actions; skipped"
# The third wave waits 5 s; the pass ends and the delays shrink.
until Wavegenerater.m_DelayFactor < 0.95 within 20
expect tag.Enemy == 6
expect Wavegenerater.m_DelayFactor == 0.9 ~ 0.0001
frames 2
expect tag.Enemy == 8
# Second pass: 2.7 s + 1.8 s instead of 3 s + 2 s.
wait 4.4
expect tag.Enemy == 8
wait 0.3
expect tag.Enemy == 9
set @Generator.activeSelf false
# Spawn types: Normal keeps 3, Once makes 4 and stops, Wave makes its first 10, TimedWave
# waits its 30 s.
set @NormalEasy.activeSelf true
set @OnceMedium.activeSelf true
set @WaveHard.activeSelf true
set @TimedBoss.activeSelf true
wait 1
expect @NormalEasy.Wavwww.spawnedEnemy == 3
expect @OnceMedium.Wavwww.spawnedEnemy == 4
expect @OnceMedium.Wavwww.Spawn == false
expect @WaveHard.Wavwww.spawnedEnemy == 10
expect @WaveHard.Wavwww.numWaves == 1
expect @TimedBoss.Wavwww.spawnedEnemy == 0
expect @EndlessMedium.position.x == -2
expect @EndlessHard.position.x == 2
wait 29.5
expect @TimedBoss.Wavwww.spawnedEnemy == 10
expect @TimedBoss.Wavwww.numWaves == 1
expect @NormalEasy.Wavwww.spawnedEnemy == 3
expect @WaveHard.Wavwww.spawnedEnemy == 10
# A spawn point that watches its copies refills when one is killed.
set @NormalReported.activeSelf true
frames 3
expect @NormalReported.Wavwww.spawnedEnemy == 2
destroy @EndlessScout
frames 3
expect @NormalReported.Wavwww.spawnedEnemy == 3
expect @NormalReported.Wavwww.numEnemy == 2
# No template for its level: logged, the spawner stops.
set @NoTemplate.activeSelf true
frames 2
expect-log "has no template for enemy level Hard; the spawner stops"
expect @NoTemplate.Wavwww.Spawn == false
