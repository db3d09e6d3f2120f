#! args --assets $TESTS/../assets
# The settings panel's 3D DETAIL button steps through Auto, 100 %, 75 % and 50 %, stores the
# choice under "RenderScale", and shows a bad stored value as Auto without repairing it.
load 2
frames 2
# The daily calendar greets a first start: put away.
set MainMenu.dailyRewardsss.activeSelf false
click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "AUTO"
expect stored.RenderScale == false
click @Canvas/SettingsPanel/Card/Detail/Choice
expect store.RenderScale == 100
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "100 %"
click @Canvas/SettingsPanel/Card/Detail/Choice
expect store.RenderScale == 75
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "75 %"
click @Canvas/SettingsPanel/Card/Detail/Choice
expect store.RenderScale == 50
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "50 %"
click @Canvas/SettingsPanel/Card/Detail/Choice
expect store.RenderScale == 0
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "AUTO"
# Closed and opened again: the stored choice.
store-set RenderScale 75
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Settings
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "75 %"

# Bad stored values show as Auto and stay until the player picks; the next pick follows Auto.
store-set RenderScale 33
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Settings
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "AUTO"
expect store.RenderScale == 33
expect-log "stored 'RenderScale' is 33"
store-set-string RenderScale "half"
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Settings
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "AUTO"
expect storestr.RenderScale == "half"
expect-log "stored 'RenderScale' is the text \"half\""
click @Canvas/SettingsPanel/Card/Detail/Choice
expect store.RenderScale == 100
expect @Canvas/SettingsPanel/Card/Detail/Choice/Label.Text.text == "100 %"
