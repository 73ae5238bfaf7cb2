// Runs inside the module before main: the data folder lives in IndexedDB.
(function () {
  var DATA = '/data';
  var pending = false, running = false, flushes = 0, lastError = null;

  function sync() {
    running = true;
    pending = false;
    FS.syncfs(false, function (err) {
      running = false;
      flushes++;
      lastError = err ? String(err) : null;
      if (err) console.warn('junction-keeper: saving to the browser storage failed: ' + err);
      if (pending) sync();  // saves made while this one ran go out in one more pass
    });
  }

  // Every durable write asks for a flush; the requests of one frame, and those made while a
  // flush is running, are served by one pass over the folder.
  Module['jkFlushStorage'] = function () {
    if (pending) return;
    pending = true;
    if (!running) setTimeout(function () { if (!running && pending) sync(); }, 0);
  };
  Module['jkStorageState'] = function () {
    return { busy: running || pending, flushes: flushes, error: lastError };
  };

  // The data folder's files as text (name -> text), so a page or a test can see what the
  // storage holds; what it held at start is kept apart from what the game wrote since.
  var loaded = null;
  function dataFiles() {
    var out = {};
    FS.readdir(DATA).forEach(function (name) {
      var path = DATA + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) out[name] = FS.readFile(path, { encoding: 'utf8' });
    });
    return out;
  }
  Module['jkDataFiles'] = function (atStart) { return atStart ? loaded : dataFiles(); };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    // main waits until the saved files are copied in, so the game never reads a blank save.
    addRunDependency('jk-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('junction-keeper: cannot read the browser storage: ' + err);
      loaded = dataFiles();
      removeRunDependency('jk-storage');
    });
  });
})();
