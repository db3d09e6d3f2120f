#! args --assets $TESTS/../assets
# Each hunting scene's ground is dressed as shipped: grass round the hunter, contact shadows
# under the props, water drawn as water (the highland tarn stays ice).
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
expect @EnvironmentForest/Terrain.GrassField.radius == 50
expect @EnvironmentForest/Terrain.GrassField.density == 1.1 ~ 0.001
expect @EnvironmentForest/Pine1.ContactShadow.radius == 1.7 ~ 0.001
expect @EnvironmentForest/Oak0.ContactShadow.radius == 2.3 ~ 0.001
expect @EnvironmentForest/Pond.ShapeRenderer.material == "Water"

set MainMenu.currentLevel 2
load 4
expect @EnvironmentHighlands/Terrain.GrassField.density == 0.35 ~ 0.001
expect @EnvironmentHighlands/Fir0.ContactShadow.radius == 1.4 ~ 0.001
expect @EnvironmentHighlands/FrozenTarn.ShapeRenderer.material == ""

set MainMenu.currentLevel 3
load 5
expect @EnvironmentSavanna/Terrain.GrassField.radius == 55
expect @EnvironmentSavanna/Acacia0.ContactShadow.radius == 3 ~ 0.001
expect @EnvironmentSavanna/WaterHole.ShapeRenderer.material == "Water"
