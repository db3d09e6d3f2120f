#! args --assets $TESTS/data/animals
# Broken setups stand and say why: too few start points, an attacker of civilians without a
# civilian, a walk without walk points, paths that were never registered.
set MainMenu.currentMode 0
set MainMenu.currentLevel 4
set MainMenu.UnlockLevels 4
load 3
frames 1
expect-log "ANIMALS: Animal_Controller on 'Wolf4': no object tagged \"civillian\" to attack; the animal stands"
set @Deer4_2.Animal_Controller.animalState 1
frames 1
expect-log "ANIMALS: Animal_Controller on 'Deer4_2': walkPos holds 0 points, fewer than the three a walk needs; the animal stands"
set Animal_Controller.isAlert true
wait 1
expect-log "ANIMALS: Animal_Controller on 'Stag4': found 1 objects tagged \"startPoint\", fewer than the two a flight needs; the animal stands"
expect @Stag4.PathFollower.following == false
expect @Wolf4.position.x == 10
expect @Wolf4.position.z == 30
expect @Deer4_2.position.x == 30
expect @Deer4_2.position.z == 60
expect gameManager.LevelFailPanel.activeSelf == false

set MainMenu.currentLevel 5
set MainMenu.UnlockLevels 5
load 3
frames 1
set Animal_Controller.isAlert true
wait 1
expect-log "ANIMALS: Animal_Controller on 'Stag5': the path 'GhostA' of start point 'Animals/Group5/GhostA/Start' is not registered; the animal stands"
expect @Stag5.PathFollower.following == false
# Still a live target that a shot kills as usual.
call @Stag5.DamageManager.ApplyDamage 0
wait 0.3
anim-expect @Stag5 isDead == true
