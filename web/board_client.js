// Uploads from the browser build to a score board (zentrigon-board), with the browser's fetch.
//
// - A page uploads only to the board that serves it: the board fills the page's
//   <meta name="zentrigon-board"> with the address of its API; on any other host the tag is empty,
//   nothing is offered, and the page never asks anything of the network beyond its own files.
// - The upload runs beside the game: the game starts it and reads its state each frame, so no
//   frame ever waits for the network.
// - One upload at a time: a newer one takes over, and the older one's late answers are dropped.
'use strict';

var ZentrigonBoard = (function () {
  var kSendMs = 15000;       // the upload's answer
  var kAskMs = 15000;        // each question after it
  var kVerdictMs = 60000;    // how long the verdict is waited for
  var kPollMs = 500;

  // state: idle, sending, waiting (the board re-plays the run), verified, rejected or failed.
  var current = {state: 'idle', score: 0, rank: 0, message: '', token: 0};

  // The board's API as an absolute address, or '' when the page was not served by a board. An
  // address on another origin is refused: a page only talks to where it came from.
  function address() {
    if (typeof document === 'undefined') return '';
    var tag = document.querySelector('meta[name="zentrigon-board"]');
    var base = tag ? tag.getAttribute('content') : '';
    if (!base) return '';
    var url;
    try { url = new URL(base, document.baseURI); } catch (e) { return ''; }
    return url.origin === window.location.origin ? url.href : '';
  }

  // One request with a time limit: resolves with {status, body} (the body's JSON, or null),
  // rejects with the reason in the player's words.
  function ask(url, options, ms) {
    var abort = typeof AbortController === 'function' ? new AbortController() : null;
    var timer = setTimeout(function () { if (abort) abort.abort(); }, ms);
    options = Object.assign({cache: 'no-store', credentials: 'same-origin', headers: {Accept: 'application/json'}},
                            options || {});
    if (abort) options.signal = abort.signal;
    return fetch(url, options).then(function (response) {
      return response.text().then(function (text) {
        var body = null;
        try { body = JSON.parse(text); } catch (e) { /* not the board's JSON */ }
        return {status: response.status, body: body};
      });
    }, function (error) {
      throw new Error(error && error.name === 'AbortError' ? 'the board did not answer in time'
                                                            : 'cannot reach the board');
    }).finally(function () { clearTimeout(timer); });
  }

  function later(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }

  // Asks for the run until its verdict comes or the wait is over; resolves with the last answer
  // (still pending when none came). A board restarting keeps the run: a failed question is asked again.
  function awaitVerdict(base, id, token) {
    var until = Date.now() + kVerdictMs;
    var last = {status: 'pending'};
    function next() {
      if (token !== current.token || Date.now() >= until) return last;
      return later(kPollMs).then(function () {
        return ask(base + 'api/runs/' + id, {}, kAskMs).then(function (r) {
          if (r.status === 200 && r.body) last = r.body;
        }, function () { /* asked again */ });
      }).then(function () { return last.status === 'pending' ? next() : last; });
    }
    return next();
  }

  // The run's place on its difficulty's table; 0 when it is not among the first 100.
  function rankOf(base, run) {
    return ask(base + 'api/top?difficulty=' + run.difficulty + '&limit=100', {}, kAskMs).then(function (r) {
      var runs = r.status === 200 && r.body && r.body.runs || [];
      for (var i = 0; i < runs.length; i++) if (runs[i].id === run.id) return runs[i].rank || 0;
      return 0;
    }, function () { return 0; });
  }

  function set(token, fields) {
    if (token === current.token) current = Object.assign({}, current, fields);
  }

  // Uploads a replay (bytes), its sum (text) and the player's name.
  function start(replay, sum, name) {
    var token = current.token + 1;
    current = {state: 'sending', score: 0, rank: 0, message: '', token: token};
    var base = address();
    if (!base) {
      set(token, {state: 'failed', message: 'this page has no score board'});
      return;
    }
    var form = new FormData();
    form.append('replay', new Blob([replay], {type: 'application/octet-stream'}), 'replay.dat');
    form.append('sum', new Blob([sum], {type: 'application/octet-stream'}), 'replay.dat.sum');
    form.append('name', name);
    ask(base + 'api/runs', {method: 'POST', body: form}, kSendMs).then(function (r) {
      if (r.status !== 200 && r.status !== 202)
        throw new Error(r.body && r.body.error ? r.body.error : 'the board answered ' + r.status);
      if (!r.body || !r.body.id) throw new Error('the board\'s answer could not be read');
      if (r.body.status !== 'pending') return r.body;
      set(token, {state: 'waiting'});
      return awaitVerdict(base, r.body.id, token);
    }).then(function (run) {
      if (run.status === 'verified') {
        return rankOf(base, run).then(function (rank) {
          set(token, {state: 'verified', score: run.score, rank: rank});
        });
      }
      if (run.status === 'rejected') set(token, {state: 'rejected', message: run.reason || 'no reason given'});
      else set(token, {state: 'failed', message: 'no verdict yet: the board may still be busy'});
    }).catch(function (error) {
      set(token, {state: 'failed', message: String(error && error.message || error)});
    });
  }

  function status() { return current; }

  return {address: address, start: start, status: status};
})();

// The page's test reads the upload's state here.
Module.zentrigonBoard = ZentrigonBoard;
