#! args --assets $TESTS/data/weapon
# A fleeing animal shot dead while its state machine is frozen (the last target's is, for
# the bullet camera) stops where it falls: the body never runs on into the exit, and the
# level is not failed for it.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
set Animal_Controller.isAlert true
wait 1
expect @Stag1.Animal_Controller.enabled == true
set @Stag1.Animator.enabled false
call @Stag1.DamageManager.ApplyDamage 100
frames 2
print @Stag1.position
wait 8
expect gameManager.LevelFailPanel.activeSelf == false
