#! exit 2
#! stderr device_bad_memory.ws:5: memory needs a whole number of MB from 1 to 16777216, got '-5'
# Bad words stop the script with status 2 and leave the device as it was.
memory 768
memory -5
