// The page around the program: starts a fresh instance of the module, shows
// its picture on the canvas at each animation frame it asks for, passes it
// the canvas's key-downs and, through mindNudge.key, those of the on-screen
// keys (touch_keys.js), tells the screen reader's region each picture
// (spoken.js), plays its bell, and offers another start when it has ended.
// Its mute is the program's (platform::set_bell_muted), as F2's in the
// window. Its settings (whole factors, the mute) are kept
// across visits (storage.js); ?whole-factors in the address asks for whole
// factors for one visit.
'use strict';

(() => {
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const ended = document.getElementById('ended');
  const wholeFactors = document.getElementById('whole');
  const muteButton = document.getElementById('mute');
  const notice = document.getElementById('notice');
  const storage = window.mindNudgeStorage;
  wholeFactors.checked = new URLSearchParams(location.search).has('whole-factors') ||
                         storage.setting('wholeFactors', false);
  const context = screen.getContext('2d', { alpha: false });

  // What the tests and the measurements read.
  const stats = {
    framesAsked: 0,   // animation frames the program asked for
    framesDrawn: 0,   // animation frames that put pixels on the canvas
    firstPictureAt: 0,  // when the first picture that is not blank was drawn
    keyAt: 0,         // the last key-down
    keyFramesDrawn: 0,  // framesDrawn at that key-down
    keyToPixelMs: 0,  // from the last key-down to the first frame drawn after it
    starts: 0,
    beeps: 0,         // bells played
    exitCode: null,
    problem: null,    // why the program could not start
  };
  window.mindNudge = { stats, start, key: deliverKey, keyDown, pad: padInput, declareSession, session, picture,
                       newInstance };

  let program = null;  // the running instance of the module
  let framePending = false;
  let lastFrame = 0;   // where the program's last frame description is, in its memory

  // --- The picture ---

  // The program lays the picture out in the stage's device pixels as the
  // window does (filling it at 4:3, or by whole factors with the setting)
  // and scales it there itself, only where it changed: the canvas has the
  // picture's own device pixels and takes them as they are.
  function drawFrame(instance) {
    framePending = false;
    if (instance !== program || !instance.mnRunning) return;  // gone, or not started yet
    const ratio = window.devicePixelRatio || 1;
    lastFrame = instance._mn_present(Math.floor(stage.clientWidth * ratio),
                                     Math.floor(stage.clientHeight * ratio),
                                     wholeFactors.checked ? 1 : 0) >> 2;
    const [pixels, width, height, x, y, changedWidth, changedHeight, nearest] =
      instance.HEAP32.subarray(lastFrame, lastFrame + 8);
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    screen.style.width = `${width / ratio}px`;
    screen.style.height = `${height / ratio}px`;
    screen.dataset.scaling = nearest ? 'nearest' : 'sharp bilinear';
    if (changedWidth === 0 || changedHeight === 0) return;
    const bytes = new Uint8ClampedArray(instance.HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, changedWidth, changedHeight);
    window.mindNudgeSpoken.pictureChanged(instance);
    stats.framesDrawn += 1;
    if (stats.framesDrawn === stats.keyFramesDrawn + 1) stats.keyToPixelMs = performance.now() - stats.keyAt;
    if (!stats.firstPictureAt &&
        bytes.subarray(y * width * 4, (y + changedHeight) * width * 4).some((value, i) => i % 4 !== 3 && value !== 0))
      stats.firstPictureAt = performance.now();
  }

  function askFrame(instance) {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(() => drawFrame(instance));
  }

  // The stage changed size, or the setting: the picture is laid out again.
  function layout() {
    if (program) askFrame(program);
  }

  // The picture at its own size, RGBA, as the last frame scaled it (what the
  // tests read back); null before the first frame.
  function picture() {
    if (!program || !lastFrame) return null;
    const [pixels, width, height] = program.HEAP32.subarray(lastFrame + 8, lastFrame + 11);
    return { width, height, rgba: program.HEAPU8.slice(pixels, pixels + width * height * 4) };
  }

  // --- The keys ---

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState('NumLock') ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // One key-down for the program, from the keyboard or the on-screen keys:
  // its KeyboardEvent.code, the code point the layout gives (0 for none) and
  // the modifier bits. The program's answer: bit 1 keeps the browser's own
  // action, bit 2 toggles full screen; 0 when no program takes keys.
  function deliverKey(code, character, modifierBits) {
    if (!program || !ended.hidden) return 0;
    code = code.slice(0, 31);
    const target = program._mn_key_code();
    for (let i = 0; i < code.length; i++) program.HEAPU8[target + i] = code.charCodeAt(i) & 0x7f;
    program.HEAPU8[target + code.length] = 0;
    stats.keyAt = performance.now();
    stats.keyFramesDrawn = stats.framesDrawn;
    return program._mn_key_down(character, modifierBits);
  }

  // A game controller's press or stick (gamepad.js): the program's export
  // `name` called with `values`, while a program takes keys.
  function padInput(name, ...values) {
    if (program && ended.hidden && program[name]) program[name](...values);
  }

  function keyDown(event) {
    const characters = [...event.key];
    const character = characters.length === 1 ? characters[0].codePointAt(0) : 0;
    const answer = deliverKey(event.code, character, modifiers(event));
    if (answer & 1) event.preventDefault();
    if (answer & 2) toggleFullScreen();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    screen.focus();
  }

  // --- The bell: an 800 Hz square wave for 150 ms and 60 ms of silence ---

  let audio = null;
  let bellEnd = 0;
  let quietTimer = 0;

  let muted = storage.setting('muted', false);
  let noticeTimer = 0;

  function bell() {
    try {
      audio = audio || new AudioContext();
    } catch (error) {
      return;  // no audio to be had: the bell is silent
    }
    if (audio.state === 'suspended') audio.resume();
    const now = audio.currentTime;
    const start = Math.max(now, bellEnd);
    if (start - now > 0.21) return;  // one is still waiting: a held key queues no more
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    level.gain.value = 0.1;
    tone.connect(level).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.15);
    bellEnd = start + 0.21;
    stats.beeps += 1;
    // An idle page keeps no audio running.
    clearTimeout(quietTimer);
    quietTimer = setTimeout(() => audio.suspend(), (bellEnd - now) * 1000 + 2000);
  }

  // Said for a moment over the picture (and to a screen reader).
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 1500);
  }

  function showMute() {
    muteButton.setAttribute('aria-pressed', String(muted));
  }

  // The program rings no bell while muted.
  function tellMute(instance) {
    if (instance && instance._mn_set_bell_muted) instance._mn_set_bell_muted(muted ? 1 : 0);
  }

  function toggleMute() {
    muted = !muted;
    storage.keepSetting('muted', muted);
    tellMute(program);
    showMute();
    showNotice(muted ? 'Sound off' : 'Sound on');
    screen.focus();
  }

  // --- The program ---

  // The program's wasm, fetched and compiled once for every instance of this
  // visit (each game's, the record panel's): a new build that takes over the
  // site meanwhile never mixes its files with this page's. The page in one
  // file has the wasm inside its script.
  const wasmIsAFile = document.querySelector('script[src="page.js"]') !== null;
  let compiled = null;

  function compile() {
    const fetched = () => fetch('mind-nudge.wasm').then((response) => {
      if (!response.ok) throw new Error(`mind-nudge.wasm: ${response.status} ${response.statusText}`);
      return response;
    });
    compiled = WebAssembly.compileStreaming(fetched())
      .catch(() => fetched().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    compiled.catch(() => { compiled = null; });  // tried again at the next start
    return compiled;
  }

  // A new instance of the program, with `settings` as its module object.
  function newInstance(settings) {
    if (typeof createMindNudge !== 'function') return Promise.reject(new Error('its script did not load'));
    if (!wasmIsAFile) return createMindNudge(settings);
    return (compiled || compile()).then((module) => {
      settings.instantiateWasm = (imports, receive) => {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
      };
      return createMindNudge(settings);
    });
  }

  // Declares a session of `games` for the running game (session_panel.js):
  // false when it has ended, has not started yet or a session is under way.
  function declareSession(games) {
    return program !== null && program.mnReady === true && ended.hidden &&
           program._mn_declare_session(games) === 1;
  }

  // The running game's session, { played, length }, or null without one.
  function session() {
    if (program === null || program.mnReady !== true || !ended.hidden) return null;
    const length = program._mn_session_length();
    return length > 0 ? { played: program._mn_session_played(), length } : null;
  }

  function start() {
    ended.hidden = true;
    stats.starts += 1;
    stats.exitCode = null;
    let line = [];
    const instance = {
      mnRunning: false,  // the program runs: its calls may be made
      mnRequestFrame() {
        instance.mnRunning = true;
        if (!framePending) stats.framesAsked += 1;
        askFrame(instance);
      },
      mnBell: bell,
      // The shared experiment's answer to a declared game (experiment.js).
      mnExperimentGame: (choseUp, place, length) =>
        (window.mindNudgeExperiment ? window.mindNudgeExperiment.game(choseUp, place, length)
                                    : Promise.resolve('local')),
      onAbort(what) {
        if (program === instance) showProblem(`Mind-Nudge stopped: ${what}`);
      },
      mnWriteStdout(byte) {
        if (byte !== 10) {
          line.push(byte);
          return;
        }
        console.log(String.fromCharCode(...line));
        line = [];
      },
      mnEnded(code) {
        instance.mnRunning = true;
        stats.exitCode = code;
        ended.querySelector('p').textContent = 'Mind-Nudge has ended.';
        drawFrame(instance);
        ended.hidden = false;
        document.getElementById('again').focus();
      },
    };
    program = instance;
    framePending = false;
    lastFrame = 0;
    newInstance(instance)
      .then(() => {
        instance.mnReady = true;
        tellMute(instance);
        window.dispatchEvent(new Event('mindnudgeready'));
      })
      .catch((error) => showProblem(`Mind-Nudge could not start: ${error.message || error}.`));
    screen.focus();
  }

  // The program could not start (a file missing, no WebAssembly) or failed:
  // the page says so instead of showing a still canvas.
  function showProblem(sentence) {
    stats.problem = sentence;
    ended.querySelector('p').textContent = sentence;
    ended.hidden = false;
  }

  screen.addEventListener('keydown', keyDown);
  stage.addEventListener('click', () => { if (ended.hidden) screen.focus(); });
  document.getElementById('again').addEventListener('click', start);
  document.getElementById('full').addEventListener('click', toggleFullScreen);
  // The stage changes size with the page, the hint's lines and the on-screen keys.
  new ResizeObserver(() => layout()).observe(stage);
  wholeFactors.addEventListener('change', () => {
    storage.keepSetting('wholeFactors', wholeFactors.checked);
    layout();
    screen.focus();
  });
  muteButton.addEventListener('click', toggleMute);
  showMute();
  document.addEventListener('fullscreenchange', layout);
  start();
  // Settled once this visit holds its program (or could not load it).
  window.mindNudge.programLoaded = (wasmIsAFile ? compiled : Promise.resolve()).catch(() => {});
})();
