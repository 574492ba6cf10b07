// The persistent data folder (/data) on the browser's storage (IndexedDB through IDBFS). The game
// starts only once the stored files are back in /data; Module.vorrinSyncStorage() writes them out
// again (the engine calls it after a committed write, the page when it is hidden).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vorrin-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('storage: the saved data could not be read back: ' + error);
    removeRunDependency('vorrin-storage');
  });
});
(function () {
  var running = false, again = false;
  Module['vorrinSyncStorage'] = function () {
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
