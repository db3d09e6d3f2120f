#! exit 2
#! stderr exit_unknown_command.ws:3: unknown command 'jump'
jump 3
