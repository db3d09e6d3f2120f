#! exit 2
#! stderr exit_malformed.ws:5: malformed line: unterminated quoted text
# A malformed line is an error, status 2, with its line number.
frames 1
print "no end
