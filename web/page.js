// The page around the game: loading bar, canvas scaling, full screen and frame statistics.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var screenBox = document.getElementById('screen');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var barFill = document.getElementById('bar-fill');
  var side = document.getElementById('side');
  var kWidth = 640, kHeight = 480, kGap = 16, kPadding = 8;

  // The biggest whole-number scale that fits; below 1 the picture shrinks smoothly instead.
  function scaleFor(width, height) {
    var k = Math.min(width / kWidth, height / kHeight);
    return k >= 1 ? Math.floor(k) : Math.max(k, 0.25);
  }

  function fit() {
    var k;
    if (document.fullscreenElement === screenBox) {
      k = scaleFor(window.innerWidth, window.innerHeight);
    } else {
      var height = window.innerHeight - 2 * kPadding;
      var beside = window.innerWidth - 2 * kPadding - side.offsetWidth - kGap;
      var below = window.innerWidth - 2 * kPadding;
      // The controls stay beside the picture when that costs no scale step.
      k = scaleFor(beside, height);
      if (k < 1) k = scaleFor(below, height);
    }
    canvas.style.width = Math.round(kWidth * k) + 'px';
    canvas.style.height = Math.round(kHeight * k) + 'px';
    canvas.classList.toggle('whole', k === Math.floor(k));
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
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
  window.addEventListener('resize', fit);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  fit();

  // The data download reports "... (loaded/total)"; an empty status means the game runs.
  function setStatus(text) {
    if (!text) {
      loading.classList.add('done');
      fit();
      return;
    }
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) {
      var done = Number(m[1]) / Number(m[2]);
      barFill.style.width = Math.round(done * 100) + '%';
      loadingText.textContent = 'Loading… ' + Math.round(done * 100) + '%';
    } else {
      loadingText.textContent = text.replace(/\.\.\.$/, '…');
    }
  }

  // Mean frame interval, its 99th percentile, the longest one, how many intervals missed a 60 Hz
  // refresh (over 25 ms), and the mean and longest time the game worked on a frame (ms), between
  // two frame counts (default: the last minute).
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
    onAbort: function () { loadingText.textContent = 'The game stopped: see the browser console.'; loading.classList.remove('done'); },
  };
  setStatus('Loading…');
})();
