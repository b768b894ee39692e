// The page offline: its service worker keeps the page's files. The worker is
// looked for only once this visit holds its program. A new build's worker
// waits until a page that has had no key asks it to take over, and that page
// starts again on the new files; a page in play meanwhile plays on with its
// own, and its "Play again" starts the new build: an open page never mixes
// two builds' files.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const noKeyYet = () => {
    const stats = window.mindNudge && window.mindNudge.stats;
    return Boolean(stats) && stats.keyAt === 0;
  };
  // A first visit's worker taking the page brings no new build.
  let controlled = Boolean(navigator.serviceWorker.controller);
  let newBuild = false;   // a new build's worker has taken this page
  let waiting = null;     // a new build's worker, installed and waiting
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    if (noKeyYet()) location.reload();
    else newBuild = true;
  });
  document.addEventListener('click', (event) => {
    if (!(newBuild || waiting) || !event.target.closest('#again')) return;
    event.stopImmediatePropagation();
    if (waiting) waiting.postMessage('take over');
    location.reload();
  }, true);

  function installed(worker) {
    if (!navigator.serviceWorker.controller) return;  // the first visit's: it takes over by itself
    waiting = worker;
    if (noKeyYet()) worker.postMessage('take over');
  }

  // A new worker, once installed (the browser may have begun installing it
  // before this page looked).
  function watch(worker) {
    if (!worker) return;
    if (worker.state === 'installed') installed(worker);
    else worker.addEventListener('statechange', () => { if (worker.state === 'installed') installed(worker); });
  }

  window.addEventListener('load', () => {
    const loaded = (window.mindNudge && window.mindNudge.programLoaded) || Promise.resolve();
    loaded.then(() => navigator.serviceWorker.register('service_worker.js'))
      .then((registration) => {
        watch(registration.waiting);
        watch(registration.installing);
        registration.addEventListener('updatefound', () => watch(registration.installing));
        // A page loaded from the kept files asks for the newest build at once.
        return registration.update();
      })
      .catch((error) => console.log(`Mind-Nudge will not be kept for offline play: ${error}`));
  });
})();
