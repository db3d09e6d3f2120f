#! args --assets $TESTS/data/animals
# Any hit kills, even a zero one. An earlier target is retagged "DeadEnemy" at once; the
# last keeps "Enemy" until its body goes, 4.3 s after the kill in the campaign modes and
# 2.0 s in the others; the level completes only then.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 1
expect gameManager.totalTarget == 2
call @Stag1.DamageManager.ApplyDamage 0
expect @Stag1.DamageManager.hp == 0
frames 1
expect @Stag1.tag == "DeadEnemy"
expect tag.Enemy == 1
# The death state follows the trigger "die" 0.1 s later and marks the animal dead.
anim-expect @Stag1 isDead == false
wait 0.3
expect @Stag1.Animator.state == "Dead"
anim-expect @Stag1 isDead == true
# A second hit on a dead animal changes nothing.
call @Stag1.DamageManager.ApplyDamage 50
expect @Stag1.DamageManager.hp == 0
# Dead animals do not move.
set Animal_Controller.isAlert true
wait 1
expect @Stag1.PathFollower.following == false
wait 2.8
expect tag.DeadEnemy == 1
wait 0.3
expect tag.DeadEnemy == 0

# The last target keeps its tag: no completion until its body is gone.
call @Deer1_1.DamageManager.ApplyDamage 0
frames 1
expect @Deer1_1.tag == "Enemy"
wait 4.1
expect tag.Enemy == 1
expect gameManager.LevelCompletePanel.activeSelf == false
wait 0.3
expect tag.Enemy == 0
wait 0.6
expect gameManager.LevelCompletePanel.activeSelf == true
expect store.levelsUnlock == 1

# Outside the campaign modes the body goes after 2.0 s.
set MainMenu.currentMode 5
load 3
frames 1
call @Stag1.DamageManager.ApplyDamage 0
wait 1.9
expect tag.DeadEnemy == 1
wait 0.2
expect tag.DeadEnemy == 0
