// Touch controls over the picture: a stick on the left, fire and special on the right, pause at
// the top. They appear once the screen is touched (or on a device with only a touch screen) and
// go away when a key is pressed or a mouse moves. What they hold reaches the game as a
// controller's directions and buttons would (zentrigon_touch), so replays record it alike.
'use strict';

(function () {
  var body = document.body;
  var stick = document.getElementById('stick');
  var knob = document.getElementById('stick-knob');
  var buttons = document.querySelectorAll('.touch-button');
  var kDown = 1, kLeft = 2, kRight = 4, kUp = 8;
  // Eight directions, counter-clockwise from right on screen (y grows downwards).
  var kSectors = [kRight, kRight | kDown, kDown, kDown | kLeft, kLeft, kLeft | kUp, kUp, kUp | kRight];
  var kDeadZone = 0.22;   // of the stick's radius: a resting thumb holds no direction

  var stickTouch = null;   // the identifier of the touch steering the stick
  var stickBits = 0;
  var held = {};           // button element id -> touch identifiers holding it

  function showControls(on) {
    if (body.classList.contains('touch') === on) return;
    body.classList.toggle('touch', on);
    ZentrigonPage.fit();
  }
  var onlyTouch = window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(pointer: fine)').matches;
  if (onlyTouch) body.classList.add('touch');
  window.addEventListener('touchstart', function () { showControls(true); }, {capture: true, passive: true});
  window.addEventListener('keydown', function () { showControls(false); }, true);
  window.addEventListener('mousemove', function (e) {
    // Browsers send a mouse event after a tap too: only a real move counts.
    if (e.movementX || e.movementY) { if (!e.sourceCapabilities || !e.sourceCapabilities.firesTouchEvents) showControls(false); }
  }, true);

  function send(pausePressed) {
    var bits = stickBits;
    buttons.forEach(function (b) {
      if (b.dataset.bit !== 'pause' && held[b.id] && held[b.id].length) bits |= Number(b.dataset.bit);
    });
    if (window.Module && window.Module._zentrigon_touch) window.Module._zentrigon_touch(bits, pausePressed ? 1 : 0);
  }

  // ---- The stick: the direction of the touch from the stick's centre, in eight sectors.
  function steer(touch) {
    var r = stick.getBoundingClientRect();
    var radius = r.width / 2;
    var dx = touch.clientX - (r.left + radius), dy = touch.clientY - (r.top + radius);
    var distance = Math.sqrt(dx * dx + dy * dy);
    var reach = Math.min(distance, radius);
    var scale = distance > 0 ? reach / distance : 0;
    knob.style.transform = 'translate(' + dx * scale + 'px, ' + dy * scale + 'px)';
    if (distance < radius * kDeadZone) {
      stickBits = 0;
    } else {
      var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
      stickBits = kSectors[(sector + 8) % 8];
    }
    send(false);
  }

  function findTouch(list, id) {
    for (var i = 0; i < list.length; i++) if (list[i].identifier === id) return list[i];
    return null;
  }

  stick.addEventListener('touchstart', function (e) {
    e.preventDefault();
    if (stickTouch !== null) return;
    var t = e.changedTouches[0];
    stickTouch = t.identifier;
    steer(t);
  }, {passive: false});
  stick.addEventListener('touchmove', function (e) {
    e.preventDefault();
    var t = findTouch(e.changedTouches, stickTouch);
    if (t) steer(t);
  }, {passive: false});
  function releaseStick(e) {
    if (!findTouch(e.changedTouches, stickTouch)) return;
    stickTouch = null;
    stickBits = 0;
    knob.style.transform = '';
    send(false);
  }
  stick.addEventListener('touchend', releaseStick);
  stick.addEventListener('touchcancel', releaseStick);

  // ---- The buttons: held while any touch that began on them lasts.
  buttons.forEach(function (b) {
    held[b.id] = [];
    b.addEventListener('touchstart', function (e) {
      e.preventDefault();
      for (var i = 0; i < e.changedTouches.length; i++) held[b.id].push(e.changedTouches[i].identifier);
      b.classList.add('held');
      send(b.dataset.bit === 'pause');
    }, {passive: false});
    function release(e) {
      for (var i = 0; i < e.changedTouches.length; i++) {
        var at = held[b.id].indexOf(e.changedTouches[i].identifier);
        if (at >= 0) held[b.id].splice(at, 1);
      }
      if (!held[b.id].length) b.classList.remove('held');
      send(false);
    }
    b.addEventListener('touchend', release);
    b.addEventListener('touchcancel', release);
  });
})();
