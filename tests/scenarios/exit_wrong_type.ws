#! exit 2
#! stderr exit_wrong_type.ws:3: MainMenu.currentLevel expects int, got text
set MainMenu.currentLevel "six"
