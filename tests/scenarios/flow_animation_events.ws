#! args --assets $TESTS/data/flow
# Animation events of a hunting scene, each on the hunting controller's panels.
set MainMenu.currentLevel 1
load 3
set gameManager.wavetextshow.active true
call ADDNEWW.wavefalse
expect gameManager.wavetextshow.activeSelf == false
set gameManager.scorebonouspannel.active true
call ADDNEWW.SHOWW
expect gameManager.scorebonouspannel.activeSelf == false
set @UI/KillPanels/Kill0.active true
set @UI/KillPanels/Kill8.active true
set @UI/KillPanels/Kill9.active true
call ADDNEWW.Killpanel
expect @UI/KillPanels/Kill0.activeSelf == false
expect @UI/KillPanels/Kill8.activeSelf == false
expect @UI/KillPanels/Kill9.activeSelf == true
set gameManager.isdeathefect.active true
set gameManager.iscircleobj.active true
call ADDNEWW.showdeath
expect gameManager.isdeathefect.activeSelf == false
expect gameManager.iscircleobj.activeSelf == false
