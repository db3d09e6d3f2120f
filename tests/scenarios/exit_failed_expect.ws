#! exit 1
#! stderr exit_failed_expect.ws:6: expect failed: MainMenu.currentCash == 999: found 1000
# A failed check stops the script with status 1 and shows the value found.
expect MainMenu.currentCash == 1000
frames 2
expect MainMenu.currentCash == 999
print "never reached"
