#! args --assets $TESTS/data/animals
# The first shot's alert sends a walking stag along the path of the nearer start point;
# reaching the "endPoint" exit fails the level. Without the exit it runs the path out and
# nothing fails.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 1
# Detached from its group on its first frame; three walk points around where it stood.
expect @Stag1.Animal_Controller.walkPos.count == 3
expect @Stag1.Animal_Controller.walkPos.0.x == 0
expect @Stag1.Animal_Controller.walkPos.0.z == 30
expect @Stag1.Animal_Controller.Points.count == 2
expect @Stag1.Animal_Controller.index != 0
anim-expect @Stag1 walk == true
wait 1
expect @Stag1.position.z != 30
expect @Stag1.PathFollower.following == false
set Animal_Controller.isAlert true
until @Stag1.Animator.state == "Run" within 5
anim-expect @Stag1 isRun == true
frames 2
# FleeNorth starts 6.4 units away, FleeSouth 36.
expect @Stag1.PathFollower.currentPath == "FleeNorth"
expect @Stag1.Animal_Controller.isRunning == true
# The bystander never takes the alert.
anim-expect @Deer1_1 alert == false
until gameManager.leveldeatheffect.activeSelf == true within 20
expect @Stag1.position.z < 62
expect @Stag1.position.z > 57
wait 2.1
expect gameManager.LevelFailPanel.activeSelf == true

# The same flight with the exit gone: the path ends at z 70 and the level stays open.
load 3
destroy @Exit
frames 1
set Animal_Controller.isAlert true
until @Stag1.PathFollower.finished == true within 30
expect @Stag1.position.x == -5 ~ 0.01
expect @Stag1.position.z == 70 ~ 0.01
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == false
expect gameManager.leveldeatheffect.activeSelf == false
