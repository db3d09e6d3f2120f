# Each hunting place plays its own ambient loop from its first frame: the forest's wind and
# birds, the highlands' gusts, the savanna's insects and water hole.
set MainMenu.currentLevel 1
load 3
wait 1
expect @Ambience.AudioSource.clip == "ambient_forest"
expect @Ambience.AudioSource.loop == true
expect @Ambience.AudioSource.isPlaying == true
set MainMenu.currentLevel 2
load 4
wait 1
expect @Ambience.AudioSource.clip == "ambient_highlands"
expect @Ambience.AudioSource.isPlaying == true
set MainMenu.currentLevel 3
load 5
wait 1
expect @Ambience.AudioSource.clip == "ambient_savanna"
expect @Ambience.AudioSource.isPlaying == true
