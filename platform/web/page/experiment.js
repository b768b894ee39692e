// The shared experiment in the page: when the server that serves the page is
// mind-nudge-server (it marks the page's head), the page says "shared
// experiment" beside the hint, declares sessions of 10 games back to back
// (to the running game, as the record panel's offer does, and to the
// server), and the game asks the server for each declared game's seed at its
// answer (mnExperimentGame, awaited by the program). The server commits the
// game before it answers. The player's anonymous id, 128 random bits, is kept
// in the browser's storage; their own result in the shared experiment shows
// in the record panel. A server that cannot be reached makes the game
// practice, said beside the hint.
'use strict';

(() => {
  const idKey = 'mind-nudge.experiment-player';
  const hashKey = 'mind-nudge.experiment-player-hash';
  const sessionGames = 10;
  const status = document.createElement('span');
  status.id = 'experiment-status';
  status.setAttribute('role', 'status');
  document.getElementById('hint').append(status);

  let server = null;        // the server's session, once declared: { id, shift }
  let declaredFor = null;   // the running game's session it was declared for: { length, first }
  const waiting = [];       // the bodies of games sent whose answers never came
  const detected =
    Promise.resolve(document.querySelector('meta[name="mind-nudge-experiment"]') !== null);

  function say(text) {
    status.textContent = text ? ` \u00b7 ${text}` : '';
  }

  function randomId() {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  }

  function playerId() {
    try {
      let id = localStorage.getItem(idKey);
      if (!/^[0-9a-f]{32}$/.test(id || '')) {
        id = randomId();
        localStorage.setItem(idKey, id);
      }
      return id;
    } catch (error) {
      playerId.forRun = playerId.forRun || randomId();
      return playerId.forRun;
    }
  }

  async function post(path, body) {
    const answer = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      cache: 'no-store',
    });
    let json = null;
    try {
      json = await answer.json();
    } catch (error) {
      json = null;
    }
    return { status: answer.status, json };
  }

  // Declares the session's games from place `first` on at the server.
  async function declare(length, first) {
    const { status: code, json } =
      await post('api/sessions', { player: playerId(), games: length - first + 1 });
    if (code !== 201 || !json || !/^[0-9a-f]{32}$/.test(json.session)) {
      throw new Error(json && json.error ? json.error : `HTTP status ${code}`);
    }
    server = { id: json.session, shift: first - 1 };
    declaredFor = { length, first };
  }

  // Games whose answers never came, asked for again first; one the server had
  // counted takes its place there, and the places of the games after it move
  // on one.
  async function askForLateGames() {
    while (waiting.length > 0) {
      const { status: code } = await post('api/games', waiting[0]);
      if (code === 200) server.shift -= 1;
      waiting.shift();
    }
  }

  // The game at `place` of the running game's session of `length`: its
  // answer as "SEED END STEPS VERDICT NUMBER", '' when it is practice, or
  // 'local' when the page is not served by the experiment.
  async function game(choseUp, place, length) {
    if (!(await detected)) return 'local';
    let body = null;
    try {
      if (server === null || declaredFor.length !== length || place === 1) await declare(length, place);
      await askForLateGames();
      body = {
        player: playerId(),
        game: randomId(),
        choice: choseUp ? 'up' : 'down',
        session: server.id,
        place: place - server.shift,
      };
      let answer = null;
      for (let attempt = 0; attempt < 3; attempt += 1) {
        if (attempt > 0) await new Promise((resolve) => setTimeout(resolve, 1000));
        try {
          answer = await post('api/games', body);
        } catch (error) {
          answer = { status: 0, json: null, error };
        }
        if (answer.status !== 0 && answer.status < 500) break;
      }
      if (answer.status === 0) waiting.push(body);
      const g = answer.json;
      if (answer.status !== 200 || !g || !/^[0-9a-f]{64}$/.test(g.seed) || g.generator !== 'chacha20-24') {
        throw new Error(g && g.error ? g.error : answer.error || `HTTP status ${answer.status}`);
      }
      try {
        localStorage.setItem(hashKey, g.player);
      } catch (error) {
        // Without storage the record panel shows no result of the experiment.
      }
      say('Shared experiment');
      return `${g.seed} ${g.end} ${g.steps} ${g.verdict} ${g.number}`;
    } catch (error) {
      say('Shared experiment unreachable: practice');
      console.log(`mind-nudge: the shared experiment cannot be reached (${error.message || error}): this game is practice`);
      return '';
    }
  }

  // Sessions of 10 back to back, each declared once the last is complete.
  function keepASessionDeclared() {
    const session = window.mindNudge.session();
    if (session === null || session.played >= session.length) window.mindNudge.declareSession(sessionGames);
  }

  // The player's own result, in the record panel beside their local record.
  async function showOwnResult() {
    const panel = document.getElementById('record');
    if (!panel || panel.hidden) return;
    let own = document.getElementById('experiment-result');
    if (!own) {
      own = document.createElement('pre');
      own.id = 'experiment-result';
      panel.querySelector('#record-summary').after(own);
    }
    let hash = null;
    try {
      hash = localStorage.getItem(hashKey);
    } catch (error) {
      hash = null;
    }
    if (!/^[0-9a-f]{32}$/.test(hash || '')) {
      own.textContent = 'You have played no game in the shared experiment yet.';
      return;
    }
    try {
      const answer = await fetch(`results.json?player=${hash}`, { cache: 'no-store' });
      const result = await answer.json();
      own.textContent = result.player.summary;
    } catch (error) {
      own.textContent = 'Your result in the shared experiment cannot be read now.';
    }
  }

  window.mindNudgeExperiment = { game, detected };
  detected.then((active) => {
    if (!active) return;
    say('Shared experiment');
    // A started game (the first, or one after "Play again") and each finished
    // one: a session is under way for the next answer.
    window.addEventListener('mindnudgeready', keepASessionDeclared);
    keepASessionDeclared();
    new MutationObserver(keepASessionDeclared).observe(document.querySelector('title'), { childList: true });
    document.getElementById('record-toggle').addEventListener('click', () => setTimeout(showOwnResult, 0));
  });
})();
