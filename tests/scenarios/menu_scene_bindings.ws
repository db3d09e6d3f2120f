# The shipped menu scene: its buttons reach the menu through their bindings, from the main
# panel through the modes and the level list to the armory and the start of a hunt.
load 2
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "200"
click @Canvas/MainPanel/Play
expect @Canvas/MainPanel.activeSelf == false
expect @Canvas/ModesPanel.activeSelf == true
click @Canvas/ModesPanel/Campaign
expect MainMenu.currentMode == 0
expect @Canvas/ModesPanel.activeSelf == false
expect @Canvas/LevelPanel.activeSelf == true
click @Canvas/LevelPanel/NextPage
expect @Canvas/LevelPanel/Page2.activeSelf == true
click @Canvas/LevelPanel/PrevPage
click @Canvas/LevelPanel/Page1/Level1/Button
expect MainMenu.currentLevel == 1
expect MainMenu.UnlockLevels == 1
expect @Armory.activeSelf == true
expect @Canvas/ArmoryPanel.activeSelf == true
expect @Armory/Viewer/Guns/Rifle0.activeSelf == true
click @Canvas/ArmoryPanel/NextGun
expect MainMenu.gunIndex == 1
# One price line for both currencies (rifle 1 costs no diamonds).
expect @Canvas/ArmoryPanel/RifleCard/Buy/Prices/PriceText.Text.text == "1500 $"
click @Canvas/ArmoryPanel/RifleCard/Buy/BuyButton
expect @Canvas/StorePanel.activeSelf == true
click @Canvas/StorePanel/Card/Close
expect @Canvas/StorePanel.activeSelf == false
expect @Canvas/ArmoryPanel.activeSelf == true
click @Canvas/ArmoryPanel/BulletStrip/BulletButtons/Pick3
expect MainMenu.BulletIndex == 3
expect @Canvas/ArmoryPanel/BulletCard/BuyB.activeSelf == true
click @Canvas/ArmoryPanel/PrevGun
# The rifle turns by drag and eases back.
pointer 590 460
hold Mouse0
axis "Mouse X" 4
frames 5
expect @Armory/Viewer.MouseDragRotate.dragging == true
release Mouse0
axis "Mouse X" 0
frames 2
click @Canvas/ArmoryPanel/RifleCard/Equip
expect @Canvas/LoadingPanel.activeSelf == true
wait 1.1
frames 1
expect scene.index == 3
