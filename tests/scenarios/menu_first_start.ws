#! args --assets $TESTS/data/menu
# A fresh install's first menu start seeds the balances and the first rifle and bullet,
# pays the first-start diamonds once and opens the daily panel by itself; a second start
# adds nothing and keeps the daily panel closed.
load 2
expect store.reward == 200
expect store._Diamonds == 505
expect store.FirstTime == 1
expect store.gun0 == 1
expect store.bul0 == 1
expect store.IsDaiilyReward == 1
expect MainMenu.totalCash == 200
expect MainMenu.totalDiamonds == 505
frames 1
expect @Cash.Text.text == "200"
expect @Diamonds.Text.text == "505"
expect @Daily.activeSelf == true
expect @Main.activeSelf == true
expect Device.keepAwake == true
# The first rifle and bullet show as owned, not for sale, on that very first start.
expect @ArmoryPanel/Equip.activeSelf == true
expect @ArmoryPanel/Buy.activeSelf == false
expect @ArmoryPanel/EquipB.activeSelf == true
expect @ArmoryPanel/BuyB.activeSelf == false
expect MainMenu.instance.name == "Menu"
load 2
expect store.reward == 200
expect store._Diamonds == 505
expect @Daily.activeSelf == false
# Balances earned elsewhere (a hunt writes the keys) show on the next start.
store-set reward 1700
store-set _Diamonds 530
load 2
frames 1
expect @Cash.Text.text == "1,700"
expect @Diamonds.Text.text == "530"
