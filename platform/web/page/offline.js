// The page offline: its service worker keeps the page's files. The worker is
// looked for only once this visit holds its program, so that a new build's
// worker taking over meanwhile never mixes its files with this page's. When
// one takes over a page that has had no key yet, the page starts again on the
// new files; a page in play plays on with its own, and its "Play again"
// starts the new build.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  // A first visit's worker taking the page brings no new build.
  let controlled = Boolean(navigator.serviceWorker.controller);
  let newBuild = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    const stats = window.mindNudge && window.mindNudge.stats;
    if (stats && stats.keyAt === 0) location.reload();
    else newBuild = true;
  });
  document.addEventListener('click', (event) => {
    if (!newBuild || !event.target.closest('#again')) return;
    event.stopImmediatePropagation();
    location.reload();
  }, true);
  window.addEventListener('load', () => {
    const loaded = (window.mindNudge && window.mindNudge.programLoaded) || Promise.resolve();
    // A page loaded from the kept files asks for the newest build at once.
    loaded.then(() => navigator.serviceWorker.register('service_worker.js'))
      .then((registration) => registration.update())
      .catch((error) => console.log(`Mind-Nudge will not be kept for offline play: ${error}`));
  });
})();
