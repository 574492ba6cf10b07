// The persistent data folder (/data) on the browser's storage (IndexedDB through IDBFS). The game
// starts only once the stored files are back in /data; Module.vorrinSyncStorage() writes them out
// again (the engine calls it after a committed write, the page when it is hidden).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vorrin-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      // Writing out now would make the browser's storage match the empty folder and delete the
      // player's saves: this page keeps its hands off the storage until it is loaded again.
      Module['vorrinStorageUnreadable'] = true;
      console.error('storage: the saved data could not be read back (nothing will be written over it): ' + error);
    }
    removeRunDependency('vorrin-storage');
  });
});
(function () {
  var running = false, again = false;
  Module['vorrinSyncStorage'] = function () {
    if (Module['vorrinStorageUnreadable']) return;
    if (running) { again = true; return; }  // one sync at a time; the next one takes what came since
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('storage: the data could not be written to the browser storage: ' + error);
      else if (Module['onStorageSynced']) Module['onStorageSynced']();
      if (again) { again = false; Module['vorrinSyncStorage'](); }
    });
  };
})();
