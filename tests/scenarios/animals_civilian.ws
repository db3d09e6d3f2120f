#! args --assets $TESTS/data/animals
# A wolf walks to the civilian whatever the alert, strikes her within its range, and her
# death state fails the level.
set MainMenu.currentMode 0
set MainMenu.currentLevel 3
set MainMenu.UnlockLevels 3
load 3
frames 1
expect @Wolf3.Animal_Controller.Civillians == @Civilian
anim-expect @Wolf3 walk == true
wait 4
expect @Wolf3.position.z < 28
until @Civilian.Animator.state == "Dead" within 20
# It stopped at its range of 2 units and stands there.
expect @Wolf3.position.z >= 21.9
expect @Wolf3.position.z <= 22.1
expect @Wolf3.Animator.state == "Attack"
until gameManager.LevelFailPanel.activeSelf == true within 5
expect gameManager.LevelCompletePanel.activeSelf == false
