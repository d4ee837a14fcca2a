// The browser's records: the game reads and writes its records in the folder /records in memory,
// and this keeps that folder in the browser's IndexedDB for the page's address.
//
// - One tab at a time writes (a Web Lock held for the tab's life); another tab reads the records
//   and says it keeps none of its own.
// - What is read back is checked before it reaches the folder: only the game's own record names,
//   in the records folder, within their sizes, with a real time stamp. Anything else stays out.
// - Everything the game saved in one frame (a replay, its sum and the best score) is written in
//   one transaction, so the store never holds a replay beside another play's sum.
// - Opening the store has a time limit; missing, blocked or failing storage is said on the page
//   and in the game, and the game plays on with records kept only until the page closes.
//
// The store is laid out as emscripten's IDBFS lays it (database "/records", object store
// "FILE_DATA", one entry a path), so records saved by earlier builds of the page are read.
'use strict';

var ZentrigonRecords = (function () {
  var kFolder = '/records';
  var kDbName = '/records', kDbVersion = 21, kStoreName = 'FILE_DATA';
  var kOpenLimitMs = 5000;
  var kLockName = 'zentrigon-records-writer';

  // The files the game keeps, and the largest each may be. A replay holds one byte a frame of at
  // most an hour's play (216000 bytes); its sum a few words a window of frames. Kept plays live in
  // the folder "replays", under names of letters, digits, ".", "_" and "-" (at most 120).
  var kFolders = [kFolder, kFolder + '/replays'];
  var kKnownFiles = [
    {name: /^replays\/[A-Za-z0-9_-][A-Za-z0-9._-]{0,115}\.dat$/, max: 216000},
    {name: /^replays\/[A-Za-z0-9_-][A-Za-z0-9._-]{0,111}\.dat\.sum$/, max: 1 << 20},
    {name: /^score[0-3]\.dat$/, max: 64},
    {name: /^start[0-3]\.dat$/, max: 64},
    {name: /^replay_(easy|normal|hard|superhard)\.dat$/, max: 256 << 10},
    {name: /^replay_(easy|normal|hard|superhard)\.dat\.sum$/, max: 256 << 10},
    {name: /^scores\.txt$/, max: 256 << 10},
    {name: /^options\.txt$/, max: 64 << 10},
  ];
  // A record moved aside because it could not be read keeps its name with ".bad" (".bad.N").
  var kMovedAside = /\.bad(\.[0-9]{1,3})?$/;
  var kRegularFile = 0o100000, kFileTypeMask = 0o170000;

  // The known row for a file name in the folder, or null.
  function knownFile(name) {
    var base = name.replace(kMovedAside, '');
    for (var i = 0; i < kKnownFiles.length; i++)
      if (kKnownFiles[i].name.test(base)) return kKnownFiles[i];
    return null;
  }

  // A stored entry as the folder may take it: {path, contents, time}, or {skip: reason}.
  // The folder's own entry is neither (it is made anyway): {folder: true}.
  function checkEntry(key, value) {
    if (kFolders.indexOf(key) >= 0) return {folder: true};
    if (typeof key !== 'string' || key.indexOf(kFolder + '/') !== 0) return {skip: 'outside the records folder'};
    var name = key.substring(kFolder.length + 1);
    var row = knownFile(name);
    if (!row) return {skip: 'not a record name'};
    if (!value || typeof value !== 'object') return {skip: 'not a stored file'};
    if (typeof value.mode !== 'number' || (value.mode & kFileTypeMask) !== kRegularFile) return {skip: 'not a file'};
    var contents = value.contents;
    if (contents instanceof ArrayBuffer) contents = new Uint8Array(contents);
    if (!(contents instanceof Uint8Array)) return {skip: 'no contents'};
    if (contents.length > row.max) return {skip: 'larger than a record can be'};
    var time = value.timestamp instanceof Date ? value.timestamp.getTime()
             : typeof value.timestamp === 'number' ? value.timestamp : NaN;
    if (!isFinite(time) || time < 0 || time > 8.64e15) return {skip: 'no valid time stamp'};
    return {path: key, contents: contents, time: time};
  }

  // ---- The state the page and the game read.
  var state = {
    loaded: false,     // the folder holds what the store had (or the store is out of reach)
    kept: false,       // saves reach the store
    writer: false,     // this tab is the one that writes
    notice: '',        // one line for the page when records are not kept, '' otherwise
    gameNotice: '',    // the same for the game's own screen, in its letters
    skipped: [],       // stored entries left out, with the reason
    saves: 0,          // finished writes
    busy: false,       // a write is under way
    again: false,      // the folder changed during it
    writes: [],        // the paths each of the last writes put or deleted, one transaction each
  };
  var db = null;
  var stored = {};     // path -> {time, size} of what the store holds, as far as this tab knows
  var dirty = false;

  // The page shows the line (page.js); the game draws its own from state.gameNotice.
  function setNotice(page, game) {
    state.notice = page;
    state.gameNotice = game;
    if (Module.onRecordsNotice) Module.onRecordsNotice(state);
  }

  function notKept(reason) {
    state.kept = false;
    setNotice('Records are not kept in this browser (' + reason + '): the game plays, but its best scores ' +
              'and replays are lost when the page closes.', 'RECORDS ARE NOT KEPT IN THIS BROWSER');
  }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.name === 'SecurityError' || error.name === 'InvalidStateError')
      return 'the browser blocks site data here';
    if (error.name === 'QuotaExceededError') return 'the browser\'s storage is full';
    if (/denied/i.test(String(error.message))) return 'the browser blocks site data here';
    return String(error.message || error.name || error);
  }

  // The store opened within the time limit: resolves with the database, rejects with a reason.
  function openStore() {
    return new Promise(function (resolve, reject) {
      var factory;
      try { factory = window.indexedDB; } catch (e) { reject(describe(e)); return; }
      if (!factory) { reject('this browser has no IndexedDB'); return; }
      var done = false;
      var timer = setTimeout(function () {
        done = true;
        reject('the browser did not open its storage within ' + kOpenLimitMs / 1000 + ' s');
      }, kOpenLimitMs);
      function finish(error, opened) {
        if (done) { if (opened) opened.close(); return; }
        done = true;
        clearTimeout(timer);
        if (error) reject(error); else resolve(opened);
      }
      var request;
      try { request = factory.open(kDbName, kDbVersion); } catch (e) { finish(describe(e)); return; }
      request.onupgradeneeded = function () {
        var store = request.result.objectStoreNames.contains(kStoreName)
          ? request.transaction.objectStore(kStoreName) : request.result.createObjectStore(kStoreName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function () { finish(null, request.result); };
      request.onerror = function (e) { e.preventDefault(); finish(describe(request.error)); };
      request.onblocked = function () { /* another tab holds an older version: the time limit decides */ };
    });
  }

  // Every stored entry, checked, into the folder.
  function readStore(opened) {
    return new Promise(function (resolve, reject) {
      var entries = [];
      var tx;
      try { tx = opened.transaction([kStoreName], 'readonly'); } catch (e) { reject(describe(e)); return; }
      var cursorRequest = tx.objectStore(kStoreName).openCursor();
      cursorRequest.onsuccess = function () {
        var cursor = cursorRequest.result;
        if (!cursor) return;
        entries.push({key: cursor.primaryKey, value: cursor.value});
        cursor.continue();
      };
      tx.oncomplete = function () { resolve(entries); };
      tx.onabort = tx.onerror = function () { reject(describe(tx.error)); };
    });
  }

  function copyIn(entries) {
    entries.forEach(function (e) {
      var checked = checkEntry(e.key, e.value);
      if (checked.folder) return;
      if (checked.skip) {
        state.skipped.push({key: String(e.key), reason: checked.skip});
        return;
      }
      try {
        if (checked.path.indexOf(kFolder + '/replays/') === 0) makeFolder(kFolder + '/replays');
        FS.writeFile(checked.path, checked.contents);
        FS.utime(checked.path, checked.time, checked.time);
        stored[checked.path] = {time: checked.time, size: checked.contents.length};
      } catch (err) {
        state.skipped.push({key: checked.path, reason: 'could not be written: ' + err});
      }
    });
    if (state.skipped.length)
      console.warn('ZENTRIGON: stored entries left out of the records', state.skipped);
  }

  function makeFolder(path) {
    try { FS.mkdir(path); } catch (e) { /* there already */ }
  }

  // The folders' record files now: path -> {time, size, mode}.
  function folderFiles() {
    var files = {};
    kFolders.forEach(function (folder) {
      var names;
      try { names = FS.readdir(folder); } catch (e) { return; }   // no kept plays yet
      names.forEach(function (name) {
        var path = folder + '/' + name;
        if (name === '.' || name === '..' || !knownFile(path.substring(kFolder.length + 1))) return;
        var st = FS.stat(path);
        if ((st.mode & kFileTypeMask) !== kRegularFile) return;
        files[path] = {time: st.mtime.getTime(), size: st.size, mode: st.mode};
      });
    });
    return files;
  }

  // The page's "open a replay file": a replay ("*.dat") or its sum ("*.dat.sum") joins the kept
  // plays under its own name (no folder part), within a kept play's size; false otherwise.
  function addReplay(name, bytes) {
    var row = knownFile('replays/' + name);
    if (!row || name.indexOf('/') >= 0 || bytes.length > row.max) return false;
    makeFolder(kFolder + '/replays');
    var temp = kFolder + '/replays/.' + name + '.page-tmp';
    FS.writeFile(temp, bytes);
    FS.rename(temp, kFolder + '/replays/' + name);
    return true;
  }

  // Writes what changed in the folder since the last write, in one transaction.
  function writeBack() {
    if (!state.kept || !db) return;
    if (state.busy) { state.again = true; return; }
    var now = folderFiles();
    var puts = [], deletes = [];
    Object.keys(now).forEach(function (path) {
      var was = stored[path];
      if (!was || was.time !== now[path].time || was.size !== now[path].size) puts.push(path);
    });
    Object.keys(stored).forEach(function (path) { if (!now[path]) deletes.push(path); });
    if (!puts.length && !deletes.length) return;
    var tx;
    try { tx = db.transaction([kStoreName], 'readwrite'); } catch (e) { failed(describe(e)); return; }
    state.busy = true;
    var store = tx.objectStore(kStoreName);
    try {
      puts.forEach(function (path) {
        store.put({timestamp: new Date(now[path].time), mode: now[path].mode, contents: FS.readFile(path)}, path);
      });
      deletes.forEach(function (path) { store.delete(path); });
    } catch (e) {
      tx.abort();
    }
    tx.oncomplete = function () {
      puts.forEach(function (path) { stored[path] = {time: now[path].time, size: now[path].size}; });
      deletes.forEach(function (path) { delete stored[path]; });
      state.writes = state.writes.slice(-19).concat([puts.concat(deletes)]);
      state.saves++;
      state.busy = false;
      if (state.again) { state.again = false; writeBack(); }
    };
    tx.onabort = tx.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      state.busy = false;
      state.again = false;
      failed(describe(tx.error));
    };
  }

  function failed(reason) {
    console.warn('ZENTRIGON: records not kept: ' + reason);
    state.kept = false;
    setNotice('Records could not be saved in this browser (' + reason + '): the game plays on, but what it ' +
              'saves from now on is lost when the page closes.', 'RECORDS COULD NOT BE SAVED IN THIS BROWSER');
  }

  // The writer's lock, held until the tab closes; resolves with whether this tab got it. Without
  // Web Locks (a page served without a secure address) there is nothing to ask, and the tab writes.
  function takeWriterLock() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request(kLockName, {ifAvailable: true}, function (lock) {
        resolve(!!lock);
        if (lock) return new Promise(function () {});   // never released: the tab keeps writing
      }).catch(function () { resolve(true); });
    });
  }

  // Mounts the folder and fills it from the store; `state.loaded` turns true when done, however
  // that went (within the open time limit, plus the reading).
  function start() {
    makeFolder(kFolder);
    Module.zentrigonAddReplay = addReplay;
    // Saves end by renaming a finished temporary file over the record; a removed record (a
    // replay deleted from the list) is removed from the store too. Either marks the folder for
    // the next write.
    var rename = FS.rename, unlink = FS.unlink;
    FS.rename = function (from, to) {
      rename(from, to);
      if (to.indexOf(kFolder + '/') === 0) dirty = true;
    };
    FS.unlink = function (path) {
      unlink(path);
      if (path.indexOf(kFolder + '/') === 0) dirty = true;
    };
    takeWriterLock().then(function (writer) {
      state.writer = writer;
      return openStore();
    }).then(function (opened) {
      db = opened;
      db.onversionchange = function () { db.close(); db = null; failed('another page changed the store'); };
      return readStore(db);
    }).then(function (entries) {
      copyIn(entries);
      if (state.writer) {
        state.kept = true;
      } else {
        setNotice('The game is open in another tab, which keeps the records: this tab shows them but saves ' +
                  'none of its own.', 'RECORDS ARE SAVED BY ANOTHER TAB');
      }
      state.loaded = true;
    }, function (reason) {
      console.warn('ZENTRIGON: records not read: ' + reason);
      notKept(reason);
      state.loaded = true;
    });
  }

  // The game's frame end: a save made during the frame goes to the store whole.
  function frameEnd() {
    if (!dirty) return;
    dirty = false;
    writeBack();
  }

  return {state: state, start: start, frameEnd: frameEnd, checkEntry: checkEntry};
})();

if (typeof module === 'object' && module.exports) module.exports = ZentrigonRecords;
