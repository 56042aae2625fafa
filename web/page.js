// The page's side of Flipline's web build, run before the game starts:
// - the player's folder (the store, the settings, replays, screenshots) lives in the browser's
//   IndexedDB: read back before the game starts, written through after every change and when
//   the page is hidden or left (a tab never quits, so what the desktop saves at quit is saved
//   then);
// - one open game per browser profile: a second tab is told the game is open elsewhere and does
//   not start, as a second desktop game is refused, so two tabs never roll progress back;
// - the device's tilt, sound on the first key or tap, pictures handed to the player as downloads.
// Under node (the headless tests) none of this applies: the game reads the real file system.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency */
(function () {
  'use strict';
  if (typeof window === 'undefined' || typeof document === 'undefined') return;

  var home = '/home/web_user';
  var page = (Module.flipline = Module.flipline || {});

  function showStatus(text, blocking) {
    var status = document.getElementById('status');
    if (!status) return;
    status.style.display = text ? 'flex' : 'none';
    status.classList.toggle('blocking', !!blocking);
    var line = document.getElementById('status-text');
    if (line) line.textContent = text || '';
  }
  page.showStatus = showStatus;

  // ---- One open game ---------------------------------------------------------------------------
  function holdTheGame(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request('flipline-player-data', { ifAvailable: true }, function (lock) {
      if (!lock) {
        console.warn('flipline: the game is already open in another tab or window of this browser');
        showStatus('Flipline is already open in another tab or window.\n' +
                   'Play it there, or close it and reload this page.', true);
        return undefined;
      }
      start();
      // Held for as long as this page lives.
      return new Promise(function () {});
    });
  }

  // ---- The player's folder in IndexedDB --------------------------------------------------------
  var syncing = false;
  var again = false;
  var scheduled = false;
  page.persistErrors = 0;
  page.persisted = 0;
  function persist() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        page.persistErrors++;
        console.warn('flipline: could not keep the player\'s data in the browser: ' + err);
      } else {
        page.persisted++;
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }
  // A change is written through once the code that made it has returned (a store transaction is
  // never half-way by then): at most once per turn of the page's event loop.
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(home + '/') !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(persist, 0);
  }
  page.persist = persist;

  function watchWrites() {
    var write = FS.write;
    FS.write = function (stream) {
      var n = write.apply(this, arguments);
      if (stream) changed(stream.path);
      return n;
    };
    ['rename', 'unlink', 'rmdir', 'truncate'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (path) {
        var result = original.apply(this, arguments);
        changed(typeof path === 'string' ? path : '');
        return result;
      };
    });
  }

  // What the desktop saves at quit, saved when the page goes out of sight or away.
  function saveNow() {
    if (Module.calledRun) {
      try {
        Module._flipline_save_now();
      } catch (e) {
        console.warn('flipline: saving on leaving the page failed: ' + e);
      }
    }
    persist();
  }
  window.addEventListener('pagehide', saveNow);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('flipline-one-game');
    holdTheGame(function () { removeRunDependency('flipline-one-game'); });
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    addRunDependency('flipline-player-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('flipline: could not read the player\'s data from the browser: ' + err);
      console.log('flipline: player data loaded from the browser\'s storage');
      watchWrites();
      removeRunDependency('flipline-player-data');
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    showStatus('');
    // The window is made at the settings' size and then takes the page's, but a page taller
    // than that size is only seen at the next resize: one is told now.
    window.dispatchEvent(new Event('resize'));
  });

  // Where the game stands: game seconds and frames run (-1 before the first frame and after the
  // end), e.g. for a test that pauses the page's frames to look at one.
  page.gameTime = function () { return Module.calledRun ? Module._flipline_game_time() : -1; };
  page.frames = function () { return Module.calledRun ? Module._flipline_frames() : -1; };
  page.ended = null;

  Module.onRunEnded = function (code) {
    page.ended = code;
    console.log('flipline: the game ended with status ' + code);
    persist();
  };

  // ---- Tilt: the accelerometer in g, as the device reports it ------------------------------------
  // DeviceMotion gives the acceleration including gravity in m/s²; the game reads g. iOS asks the
  // player first: on the first tap.
  // The reading goes to the game in m/s² (it divides by standard gravity as for any
  // accelerometer), turned from the device's axes to the screen's: a phone held sideways leans
  // the bike as it turns like a steering wheel.
  page.tilt = null;
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }
  function onMotion(e) {
    var a = e.accelerationIncludingGravity;
    if (!a || a.x === null || a.y === null) return;
    var t = screenAngle() * Math.PI / 180;
    var c = Math.cos(t);
    var s = Math.sin(t);
    page.tilt = [a.x * c - a.y * s, a.x * s + a.y * c, a.z || 0];
  }
  function listenForTilt() {
    if (typeof DeviceMotionEvent === 'undefined') return;
    if (typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') window.addEventListener('devicemotion', onMotion);
      }).catch(function () {});
    } else {
      window.addEventListener('devicemotion', onMotion);
    }
  }
  var tiltAsked = false;
  function firstGesture() {
    if (tiltAsked) return;
    tiltAsked = true;
    listenForTilt();
  }
  window.addEventListener('touchend', firstGesture, { passive: true });
  window.addEventListener('click', firstGesture);
  window.addEventListener('keydown', firstGesture);
  page.hasTouchScreen = function () {
    return (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window;
  };
  // On a touch screen held upright the page asks to turn it (the shell's style says how).
  function markTouch() { document.body.classList.toggle('touch', page.hasTouchScreen()); }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', markTouch);
  else markTouch();

  // ---- A file of the player's, handed over as a download (a screenshot) ----------------------------
  page.download = function (path) {
    try {
      var bytes = FS.readFile(path);
      var name = path.substring(path.lastIndexOf('/') + 1);
      var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    } catch (e) {
      console.warn('flipline: could not hand over ' + path + ': ' + e);
    }
  };
})();
