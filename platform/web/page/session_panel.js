// A declared session from the page: the record panel offers a session of a
// chosen length, which the running game declares as --session=N does (its
// declaration in the page's record, its games drawn from seeds and kept at
// their answers), and the session's progress shows beside the hint.
'use strict';

(() => {
  const panel = document.getElementById('record');
  const offer = document.createElement('p');
  offer.id = 'session-offer';
  offer.innerHTML = `<label>A session of <input id="session-games" type="number" min="1" max="1000" value="10"> games</label>
<button id="session-declare" type="button">Declare it</button><br>
<span id="session-note">Only the games of a session declared before they are played make a result.</span>`;
  panel.append(offer);
  const progress = document.createElement('span');
  progress.id = 'session-progress';
  progress.setAttribute('role', 'status');
  document.getElementById('hint').append(progress);
  const games = offer.querySelector('#session-games');
  const note = offer.querySelector('#session-note');

  // The running game's session now: "Session: 2 of 10 played".
  function showProgress() {
    const session = window.mindNudge.session();
    if (!session) {
      progress.textContent = '';
      return;
    }
    progress.textContent = session.played < session.length
      ? ` \u00b7 Session: ${session.played} of ${session.length} played`
      : ` \u00b7 Session of ${session.length} complete`;
  }

  offer.querySelector('#session-declare').addEventListener('click', () => {
    const count = Number(games.value);
    if (!Number.isInteger(count) || count < 1 || count > 1000) {
      note.textContent = 'A session holds 1 to 1,000 games.';
    } else if (window.mindNudge.declareSession(count)) {
      note.textContent = `A session of ${count} ${count === 1 ? 'game' : 'games'} is declared: ` +
                         'it begins with your next answer.';
    } else {
      note.textContent = 'A session is under way, or the game has ended: nothing was declared.';
    }
    showProgress();
    document.getElementById('screen').focus();
  });
  // The title changes with each finished game, and a fresh start has no session.
  new MutationObserver(showProgress).observe(document.querySelector('title'), { childList: true });
  new MutationObserver(showProgress).observe(document.getElementById('ended'),
                                             { attributes: true, attributeFilter: ['hidden'] });
})();
