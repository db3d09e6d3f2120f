// Runs before the game's main(): the player's folder /data lives in the browser's IndexedDB
// (IDBFS). Its saved contents are read in before main() starts, so the settings store and the
// account files open on what the last visit left. Writes are copied back by wsSync().
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ws-idbfs');
  FS.syncfs(true, function (err) {
    if (err) {
      // Progress cannot be read back: the game starts on a fresh folder and says so.
      console.warn('Wildscope: saved progress could not be read (' + err + '); starting fresh');
    }
    removeRunDependency('ws-idbfs');
  });
});

// One copy to IndexedDB at a time; a request made meanwhile runs once the copy is done.
Module.wsSyncBusy = false;
Module.wsSyncAgain = false;
Module.wsSyncCount = 0;
Module.wsSync = function () {
  if (Module.wsSyncBusy) {
    Module.wsSyncAgain = true;
    return;
  }
  Module.wsSyncBusy = true;
  FS.syncfs(false, function (err) {
    Module.wsSyncBusy = false;
    if (err) console.warn('Wildscope: progress could not be saved (' + err + ')');
    else Module.wsSyncCount++;
    if (Module.wsSyncAgain) {
      Module.wsSyncAgain = false;
      Module.wsSync();
    }
  });
};
