// The page around the canvas: full screen (a button and F11), the live region that
// tells a screen reader what the canvas shows, and keys typed on the page's own
// controls kept away from the game. Needs `Module` (index.html) defined first.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');

  // Full screen through the Fullscreen API, for the whole page so its buttons stay.
  var fullscreenButton = document.getElementById('fullscreen-button');
  function isFullscreen() { return !!document.fullscreenElement; }
  function toggleFullscreen() {
    var asked = isFullscreen() ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    if (asked && asked.catch) asked.catch(function (error) { console.error('full screen: ' + error.message); });
  }
  function showFullscreenState() {
    var label = isFullscreen() ? 'Leave full screen' : 'Full screen';
    fullscreenButton.setAttribute('aria-label', label);
    fullscreenButton.title = label + ' (F11)';
    fullscreenButton.setAttribute('aria-pressed', isFullscreen() ? 'true' : 'false');
  }
  if (document.fullscreenEnabled) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', toggleFullscreen);
    document.addEventListener('fullscreenchange', showFullscreenState);
    // F11 and Alt+Return, the desktop's keys: F11 alone would be the browser's own
    // full screen, which a page cannot leave; the API's is left with Escape and the
    // button. The game does not see these keys.
    window.addEventListener('keydown', function (event) {
      var f11 = event.key === 'F11' && !event.altKey;
      var altReturn = event.key === 'Enter' && event.altKey;
      if (!(f11 || altReturn) || event.repeat || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      toggleFullscreen();
    }, true);
    showFullscreenState();
  }

  // The live region: each new sentence replaces the last. The same text twice in a
  // row (a panel opened again) is still read, since the region is emptied first.
  var announcer = document.getElementById('announcer');
  window.vornixAnnounce = function (text) {
    announcer.textContent = '';
    setTimeout(function () { announcer.textContent = text; }, 50);
  };
  document.getElementById('countdowns-button').addEventListener('click', function () {
    if (window.vornixReady) window.vornixAnnounce(Module.UTF8ToString(Module._vornix_countdowns()));
  });
  // Keys pressed on a page button, a field or a link belong to it (the full-screen keys above aside): the game listens
  // on the whole window and would take Space and Enter as its own (and keep the
  // button from being pressed: a button's Enter comes with the key press).
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      var target = event.target;
      if (target && target !== canvas && target.closest &&
          target.closest('button, input, select, textarea, a[href]')) {
        event.stopImmediatePropagation();
      }
    }, true);
  });
})();
