#! args --assets $TESTS/data/menu
# The three level pages form a ring both ways; with no page shown nothing changes.
load 2
call MainMenu.ButtonsArgument "play"
expect @Levels.activeSelf == true
expect @Main.activeSelf == false
expect @Levels/Page1.activeSelf == true
call MainMenu.NextFromLevelSeelection
expect @Levels/Page1.activeSelf == false
expect @Levels/Page2.activeSelf == true
call MainMenu.NextFromLevelSeelection
expect @Levels/Page3.activeSelf == true
expect @Levels/Page2.activeSelf == false
call MainMenu.NextFromLevelSeelection
expect @Levels/Page1.activeSelf == true
expect @Levels/Page3.activeSelf == false
call MainMenu.PrevsFromLevelSeelection
expect @Levels/Page3.activeSelf == true
expect @Levels/Page1.activeSelf == false
call MainMenu.PrevsFromLevelSeelection
expect @Levels/Page2.activeSelf == true
call MainMenu.PrevsFromLevelSeelection
expect @Levels/Page1.activeSelf == true
expect @Levels/Page2.activeSelf == false
set @Levels/Page1.active false
call MainMenu.NextFromLevelSeelection
call MainMenu.PrevsFromLevelSeelection
expect @Levels/Page1.activeSelf == false
expect @Levels/Page2.activeSelf == false
expect @Levels/Page3.activeSelf == false
