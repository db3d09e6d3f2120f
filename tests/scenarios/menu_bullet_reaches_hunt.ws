#! args --assets $TESTS/../assets
# The shipped game: the bullet loaded in the armory is the bullet of the hunt. LOAD & HUNT
# takes the owned bullet on display; the hunt draws no bullet of its own; the last shot's
# bullet camera flies that bullet's flight (bullet 7: flight 1) and follows its armory model
# (bullet 7's orange tip) instead of the plain stand-in. Endless takes the recorded bullet.
load 0
until scene.index == 2 within 60
store-set bul7 1
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/Campaign
click @Canvas/LevelPanel/Page1/Level1/Button
click @Canvas/ArmoryPanel/BulletStrip/BulletButtons/Pick7
expect @Canvas/ArmoryPanel/BulletCard/Status.Text.text == "OWNED"
click @Canvas/ArmoryPanel/BulletCard/EquipB
expect MainMenu.currentbullet == 7
expect store.EquippedBullet == 7
until scene.index == 3 within 30
frames 3
expect MainMenu.currentbullet == 7
call Gun.startcamm
expect Gun.ins.bullet.name == "BulletTime1"
expect @BulletTime1/Bullet/BulletModel/Tip.ShapeRenderer.color.0 == 0.95
expect @BulletTime1/Bullet/BulletModel/Tip.ShapeRenderer.color.1 == 0.35
expect @BulletTime1/Bullet/BulletModel/Tip.ShapeRenderer.color.2 == 0.08
expect @BulletTime1/Bullet.ShapeRenderer.enabled == false
# Back in the menu the armory marks it as the bullet of the last hunt.
load 2
call MainMenu.levelSelection 1
call MainMenu.CheckBUlletSelected 7
call MainMenu.BulletAssembler
expect @Canvas/ArmoryPanel/BulletCard/Status.Text.text == "EQUIPPED"
# Endless skips the armory: the recorded bullet goes, whatever was on display.
call MainMenu.CheckBUlletSelected 3
call MainMenu.BulletAssembler
load 2
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/Endless
expect MainMenu.currentbullet == 7
expect MainMenu.currentLevel == 41
