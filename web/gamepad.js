// Controllers in the browser: the game reads them through SDL, but a browser reports a pad only
// once a button on it has been pressed, so the page says so until one is seen and then names it.
'use strict';

(function () {
  var side = document.getElementById('side');
  if (!side || !navigator.getGamepads) return;
  var note = document.createElement('p');
  note.id = 'pad-note';
  note.setAttribute('role', 'status');
  // Above the page's own buttons, wherever they sit in the side panel.
  var at = document.getElementById('fullscreen');
  while (at && at.parentNode !== side) at = at.parentNode;
  side.insertBefore(note, at || null);

  function connected() {
    return Array.prototype.filter.call(navigator.getGamepads() || [], function (p) { return p && p.connected; });
  }
  function show() {
    var pads = connected();
    if (!pads.length) {
      note.textContent = 'Playing with a controller? Press a button on your controller so the browser reports it.';
    } else {
      note.textContent = 'Controller: ' + pads[0].id + (pads.length > 1 ? ' (and ' + (pads.length - 1) + ' more)' : '') +
        '. The hints in the game name its buttons.';
    }
  }
  window.addEventListener('gamepadconnected', show);
  window.addEventListener('gamepaddisconnected', show);
  show();
})();
