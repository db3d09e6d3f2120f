load "Fixture"
expect scene.name == "Fixture"
expect @Deer1.activeSelf == true
set @Deer1.position.x 4.5
expect @Deer1.position.x == 4.5
destroy @Deer2
expect tag.level == 1
load 2
load 0
