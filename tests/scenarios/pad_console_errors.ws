#! exit 2
#! stderr pad axis: RX reads -1 to 1, got 1.5
# The console's pad commands refuse what no controller can do.
pad axis RX 1.5
