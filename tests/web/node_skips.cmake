# What of the test suite does not run under node, and why (the build for node: WS_WEB_NODE).
# README's "In the browser" section lists the same.

# Unit tests (GoogleTest patterns), by reason.
set(WS_NODE_SKIP_UNIT
  # No processes: emscripten has no fork(), popen() or kill(), and its flock() locks nothing.
  HostileCommandLine.*
  InstanceLock.*
  StoreTest.AcknowledgedWritesSurviveSigkill
  StoreTest.AReadOnlyFolderShowsTheStoredProgressAndLeavesTheFilesAlone
  # No file size limit: setrlimit(RLIMIT_FSIZE) is accepted and ignored, so no write fails.
  StoreTest.CommitThatCannotWriteKeepsItsWritesForTheNextTry
  StoreTest.TheWorldTellsThePlayerOnceWhenProgressCannotBeSavedAndWhenItCanAgain
  StoreTest.AFailingDiskIsLoggedOncePerRunOfFailures
  # A second connection to the store's file: the browser's SQLite holds its one file in
  # exclusive locking mode (no shared memory for a WAL index), so the tests' own look is refused.
  StoreTest.AWriteTheFileRefusesKeepsTheWholeBatchPending
  StoreTest.IdleEndFrameDoesNotTouchTheDatabaseAndFailedCommitsKeepTheirWrites
  StoreTest.IdleEndFrameWritesNothing
  StoreTest.WritesReachTheFileOnlyWhenCommitted
  # A modification time set into the past is not kept by emscripten's node file layer, so no
  # leftover looks old enough to remove.
  AccountsFiles.InterruptedWritesAreRemovedAndNothingElse
  AccountScreens.OpeningAScreenRemovesWhatInterruptedRegistrationsLeft
)

# Console scripts (names without .ws), by reason.
set(WS_NODE_SKIP_SCENARIOS
)

# Process tests that do run under node: they start the game binary more than once, in turn.
# The rest need what node cannot give: a window or GL context (Xvfb, xdotool, offscreen
# pictures), a second process holding a lock, a tmpfs or a file size limit.
set(WS_NODE_PROCESS_TESTS
  accounts_restart bench_sim determinism menu_restart predators_bite_rates scenes_validate
  store_read_only store_two_processes validate_arena_versus validate_levels
)
