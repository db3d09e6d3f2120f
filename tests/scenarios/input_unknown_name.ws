#! exit 2
#! stderr input_unknown_name.ws:4: press: unknown button or key 'Fire3'
# The touch controls know their names; a misspelt one stops the script.
press Fire3
