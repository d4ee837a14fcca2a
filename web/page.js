// The page around the game: scaling, full screen, the loading indicator, the records notice,
// the music fetched behind the first picture, and frame statistics. Other parts of the page
// (touch.js, ...) reach it through window.ZentrigonPage.
'use strict';

// ---- Scaling (no page state: the test and touch.js use it too) ----------------------------
var ZentrigonScale = {
  kWidth: 640,
  kHeight: 480,

  // The canvas's CSS size for a picture fitted into width x height CSS pixels on a screen of
  // `ratio` device pixels a CSS pixel, aspect kept. The size is a whole number of device
  // pixels; `whole` takes the biggest whole number of device pixels to a game pixel (when at
  // least one fits). `crisp` says each game pixel covers the same whole number of device pixels.
  fit: function (width, height, ratio, whole) {
    var w = this.kWidth, h = this.kHeight;
    var k = Math.min(width * ratio / w, height * ratio / h);   // device pixels a game pixel
    if (whole && k >= 1) k = Math.floor(k);
    k = Math.max(k, 0.25);
    var device = Math.max(1, Math.floor(w * k + 1e-6));
    var deviceH = Math.round(device * h / w);
    return {width: device / ratio, height: deviceH / ratio, crisp: device % w === 0};
  },
};

var ZentrigonPage = (function () {
  var canvas = document.getElementById('canvas');
  var screenBox = document.getElementById('screen');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var barFill = document.getElementById('bar-fill');
  var side = document.getElementById('side');
  var recordsNote = document.getElementById('records-note');
  var wholeSteps = document.getElementById('whole-steps');
  var kGap = 16, kPadding = 8;
  var running = [];   // called once the game shows its first picture

  // ---- Layout: the picture as large as the window allows, the side panel beside it when that
  // leaves the picture at least full size, else below it.
  function available() {
    var ww = document.documentElement.clientWidth, wh = window.innerHeight;
    if (document.fullscreenElement === screenBox || document.body.classList.contains('touch'))
      return {width: screenBox.clientWidth || ww, height: screenBox.clientHeight || wh};
    var height = wh - 2 * kPadding;
    var beside = ww - 2 * kPadding - side.offsetWidth - kGap;
    if (beside >= ZentrigonScale.kWidth && height >= ZentrigonScale.kHeight) return {width: beside, height: height};
    return {width: ww - 2 * kPadding, height: Math.max(height, 120)};
  }

  function fit() {
    var room = available();
    var size = ZentrigonScale.fit(room.width, room.height, window.devicePixelRatio || 1, wholeSteps.checked);
    canvas.style.width = size.width + 'px';
    canvas.style.height = size.height + 'px';
    canvas.classList.toggle('whole', size.crisp);
  }

  wholeSteps.checked = (function () {
    try { return localStorage.getItem('zentrigon-whole-steps') === '1'; } catch (e) { return false; }
  })();
  wholeSteps.addEventListener('change', function () {
    try { localStorage.setItem('zentrigon-whole-steps', wholeSteps.checked ? '1' : '0'); } catch (e) { /* kept for this visit */ }
    fit();
    canvas.focus();
  });
  window.addEventListener('resize', fit);
  // A new devicePixelRatio (the page zoomed, the window moved to another screen) fires no resize
  // everywhere; a media query on the current ratio does.
  (function watchRatio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function once() {
      query.removeEventListener('change', once);
      fit();
      watchRatio();
    });
  })();

  // ---- Full screen: the picture's frame, through the page (the game's option and F11 too).
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (screenBox.requestFullscreen) screenBox.requestFullscreen().catch(function () {});
  }

  // F11 and Alt+Enter ask the browser for full screen before the game sees the key; F12 stays
  // the game's screenshot key rather than the browser's tools.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) toggleFullscreen();
    } else if (e.key === 'F12') {
      e.preventDefault();
    }
  }, true);
  document.getElementById('fullscreen').addEventListener('click', function () {
    toggleFullscreen();
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', fit);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- Loading: the download's share, then "Starting…" until the first picture.
  function setStatus(text) {
    if (!text) {
      if (!loading.classList.contains('done')) {
        loading.classList.add('starting');
        loadingText.textContent = 'Starting…';
      }
      return;
    }
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) {
      var done = Number(m[1]) / Number(m[2]);
      barFill.style.width = Math.round(done * 100) + '%';
      loadingText.textContent = 'Loading… ' + Math.round(done * 100) + '% of ' +
                                (Number(m[2]) / 1048576).toFixed(1) + ' MB';
    } else {
      loadingText.textContent = text.replace(/\.\.\.$/, '…');
    }
  }

  function firstFrame() {
    window.Module.firstFrameMs = performance.now();   // since the page was asked for, as the network's times
    loading.classList.remove('starting');
    loading.classList.add('done');
    fit();
    running.forEach(function (f) { f(); });
    running = null;
  }

  function whenRunning(f) {
    if (running) running.push(f); else f();
  }

  // ---- The music: its own package, fetched once the game runs so the title comes sooner.
  function fetchMusic() {
    var script = document.createElement('script');
    script.src = 'music.js';
    script.onerror = function () { console.warn('ZENTRIGON: the music could not be fetched'); };
    document.body.appendChild(script);
  }

  function runDependencies(left) {
    // music.js holds one run dependency while its package loads; none left means it is in.
    if (left === 0 && musicRequested && !musicIn && window.Module._zentrigon_music_arrived) {
      musicIn = true;
      window.Module.musicInMs = performance.now();
      window.Module._zentrigon_music_arrived();
    }
  }
  var musicRequested = false, musicIn = false;
  whenRunning(function () {
    musicRequested = true;
    fetchMusic();
  });

  // ---- The records notice: said when this tab keeps no records, with the reason.
  function showRecords(state) {
    if (!state.notice) return;
    recordsNote.textContent = state.notice;
    recordsNote.classList.add('warning');
  }

  // ---- Frame statistics: mean frame interval, its 99th percentile, the longest one, how many
  // intervals missed a 60 Hz refresh (over 25 ms), and the mean and longest time the game worked
  // on a frame (ms), between two frame counts (default: the last minute).
  function frameStats(from, to) {
    var f = window.Module.zentrigonFrames;
    if (!f || f.count < 2) return null;
    var size = f.times.length;
    to = Math.min(to === undefined ? f.count : to, f.count);
    from = Math.max(from === undefined ? to - 3600 : from, to - size + 1, 1);
    var gaps = [], work = 0, work_max = 0, late = 0;
    for (var i = from; i < to; i++) {
      var gap = f.times[i % size] - f.times[(i - 1) % size];
      gaps.push(gap);
      if (gap > 25) late++;
      work += f.work[i % size];
      work_max = Math.max(work_max, f.work[i % size]);
    }
    if (!gaps.length) return null;
    var mean = gaps.reduce(function (a, b) { return a + b; }, 0) / gaps.length;
    gaps.sort(function (a, b) { return a - b; });
    return {frames: gaps.length, mean_ms: mean, p99_ms: gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.99))],
            max_ms: gaps[gaps.length - 1], late: late, work_ms: work / gaps.length, work_max_ms: work_max};
  }

  // Served by a score board, the page says where its tables are (board_client.js uploads).
  var boardTag = document.querySelector('meta[name="zentrigon-board"]');
  if (boardTag && boardTag.getAttribute('content')) document.getElementById('board-note').hidden = false;

  // Replay files chosen from disk join the game's list of kept replays (the game checks them).
  var openReplay = document.getElementById('open-replay');
  var openStatus = document.getElementById('open-replay-status');
  openReplay.addEventListener('change', function () {
    var files = Array.prototype.slice.call(openReplay.files);
    var added = [], refused = [];
    var left = files.length;
    files.forEach(function (file) {
      file.arrayBuffer().then(function (buffer) {
        var add = window.Module.zentrigonAddReplay;
        (add && add(file.name, new Uint8Array(buffer)) ? added : refused).push(file.name);
      }, function () { refused.push(file.name); }).then(function () {
        if (--left > 0) return;
        openStatus.textContent = (added.length ? 'Added to REPLAY LIST: ' + added.join(', ') + '. ' : '') +
            (refused.length ? 'Not a replay or its sum: ' + refused.join(', ') + '.' : '');
        openReplay.value = '';
        canvas.focus();
      });
    });
  });

  window.Module = {
    canvas: canvas,
    setStatus: setStatus,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    toggleFullscreen: toggleFullscreen,
    frameStats: frameStats,
    onFirstFrame: firstFrame,
    onRecordsNotice: showRecords,
    monitorRunDependencies: runDependencies,
    onAbort: function () {
      loadingText.textContent = 'The game stopped: see the browser console.';
      loading.classList.remove('done', 'starting');
    },
  };
  fit();
  setStatus('Loading…');

  return {canvas: canvas, screen: screenBox, fit: fit, whenRunning: whenRunning, toggleFullscreen: toggleFullscreen};
})();
