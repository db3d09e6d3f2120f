#! exit 2
#! stderr exit_unknown_name.ws:4: MainMenu has no field 'currentCsh'
# An unknown name is an error, status 2.
expect MainMenu.currentCsh == 1000
