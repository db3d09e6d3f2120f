# The picture of docs/tutorial.png: level 1's second hint, the SCOPE card, on a first play.
#   wildscope shot --scene 3 --level 1 --mode 0 --script tools/tutorial_shot.ws --out docs/tutorial.png
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 5
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
frames 30
