#! exit 1
#! stderr exit_until_timeout.ws:4: until failed after 2 s: time.frame > 100000: found
# A condition that never holds fails after its real-time limit.
until time.frame > 100000 within 2
