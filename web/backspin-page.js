// Starts the game on the page: checks for WebGL 2, passes the page's query
// (scene, cohort, autoplay, seed, lang) as the command line, keeps the data
// folder in IndexedDB, shows the download's progress and the game's reports.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var message = document.getElementById('message');

  function fail(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    window.backspinError = text;
  }

  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    fail('Backspin needs WebGL 2, which this browser does not offer. ' +
         'Try a recent Chrome, Firefox or Safari, or turn hardware acceleration on.');
    return;
  }

  var args = ['--assets', '/assets', '--data-dir', '/data'];
  ['scene', 'cohort', 'autoplay', 'seed', 'lang'].forEach(function (name) {
    var value = params.get(name);
    if (value !== null && value !== '') args.push('--' + name, value);
  });
  if (params.has('verbose')) args.push('--verbose');  // development log lines in the console
  var autoplay = params.has('autoplay');
  if (autoplay) args.push('--report', 'json');

  // What tests read: every report line, how often the saves reached IndexedDB.
  window.backspinReports = [];
  window.backspinReport = null;
  window.backspinSaves = 0;
  window.backspinStart = performance.now();

  var saving = false, saveAgain = false;
  var Module = window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    backspinFixedStep: autoplay,
    preRun: [function () {
      // The saved data comes back from IndexedDB before main() reads it.
      var FS = Module.FS;
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('backspin-saves');
      FS.syncfs(true, function (err) {  // true: IndexedDB -> memory
        if (err) console.error('backspin: saved data could not be read', err);
        Module.removeRunDependency('backspin-saves');
      });
    }],
    // Memory -> IndexedDB; a call while one is running runs once more after it.
    backspinSave: function () {
      if (saving) { saveAgain = true; return; }
      saving = window.backspinSaving = true;
      Module.FS.syncfs(false, function (err) {  // false: memory -> IndexedDB
        saving = false;
        if (err) console.error('backspin: saving failed', err);
        else window.backspinSaves++;
        if (saveAgain) { saveAgain = false; Module.backspinSave(); }
        else window.backspinSaving = false;
      });
    },
    print: function (line) {
      console.log(line);
      if (line.charAt(0) !== '{') return;
      try {
        var report = JSON.parse(line);
        if (report && report.variant) { window.backspinReports.push(report); window.backspinReport = report; }
      } catch (e) { /* not a report */ }
    },
    printErr: function (line) {
      console.warn(line);
      if (/^backspin: /.test(line)) fail(line.replace(/^backspin: /, 'Backspin cannot start: '));
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '').replace('Downloading data...', 'Loading…');
    },
    onBackspinFirstFrame: function () {
      window.backspinFirstFrameMs = performance.now() - window.backspinStart;
      loading.hidden = true;
    },
    onBackspinNoWebGL: function () {
      fail('Backspin could not open WebGL 2 on this device.');
    },
    onAbort: function (what) { fail('Backspin stopped: ' + what); }
  };

  // Sound may start only on a gesture; the game opens it on the first touch
  // or click, and a context the browser still holds suspended resumes here.
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  var script = document.createElement('script');
  script.src = 'backspin.js';
  script.onerror = function () { fail('Backspin could not be loaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
