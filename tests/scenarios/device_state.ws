# Device stand-ins: reachability, memory, the clock's offset, focus and the background.
net off
expect Device.reachable == false
net on
expect Device.reachable == true
memory 768
expect Device.memoryMB == 768
memory 2048
expect Device.memoryMB == 2048
expect Device.clockOffsetHours == 0
clock +30
clock -0.5
clock 0.25
expect Device.clockOffsetHours == 29.75
expect Device.focused == true
focus lost
expect Device.focused == false
expect Device.paused == true
focus lost
focus gained
expect Device.focused == true
expect Device.paused == false
expect-log "DEVICE: focus lost"
expect Device.quitRequested == false
expect Device.openedUrl == ""
expect Device.dialog == ""
