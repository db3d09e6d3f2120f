#! args --assets $TESTS/data/animals
# An alerted bear walks at the hunter and, in reach, drains the bear's damage per second
# (320: 53.3 in ten frames at 60 fps); at 0 it goes back to its start spot and walks there.
# The warning circle shows while it attacks. A killed bear drains nothing.
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 3
frames 1
expect @Bear2.Attack_AI.temmp1.x == 2
expect @Bear2.Attack_AI.temmp1.z == 6
expect Attack_AI.ins == @Bear2.Attack_AI
# A bear-type attacker stands until the alert.
wait 1
expect @Bear2.position.x == 2
expect @Bear2.position.z == 6
expect gameManager.PLAYERHEALTH.value == 2000
set Attack_AI.isAlert true
frames 1
expect @Bear2.Attack_AI.animalType == 0
until gameManager.iscircleobj.activeSelf == true within 20
anim-expect @Bear2 Attack == true
expect gameManager.isdeathefect.activeSelf == true
expect @Bear2.Animator.speed == 0.2 ~ 0.001
set gameManager.PLAYERHEALTH.value 500
frames 10
expect gameManager.PLAYERHEALTH.value == 446.667 ~ 0.01
# The first attack's slow motion ends 5 s on; the circle stays while the bear is on him.
set gameManager.PLAYERHEALTH.value 2000
wait 5.2
expect @Bear2.Animator.speed == 0.8 ~ 0.001
expect gameManager.iscircleobj.activeSelf == true
# Empty: back to the start spot, walking about, and the circle goes.
set gameManager.PLAYERHEALTH.value 8
frames 2
expect gameManager.PLAYERHEALTH.value == 0
expect gameManager.iscircleobj.activeSelf == false
# The walk step of the same frame has already taken its first stride.
expect @Bear2.position.x == 2 ~ 0.1
expect @Bear2.position.z == 6 ~ 0.1
expect @Bear2.Attack_AI.animalType == 8
anim-expect @Bear2 Attack == false
anim-expect @Bear2 walk == true
expect @Bear2.Attack_AI.walkPos.count == 3

# Killed mid-attack: the health stays where it is.
load 3
frames 1
set Attack_AI.isAlert true
until gameManager.isdeathefect.activeSelf == true within 20
call @Bear2.DamageManager.ApplyDamage 0
frames 1
expect @Bear2.tag == "DeadEnemy"
wait 0.3
anim-expect @Bear2 isDead == true
anim-expect @Bear2 Attack == false
set gameManager.PLAYERHEALTH.value 500
wait 1
expect gameManager.PLAYERHEALTH.value == 500
expect @Bear2.Animator.state == "Dead"
