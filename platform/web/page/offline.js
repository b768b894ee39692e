// The page offline: its service worker keeps the page's files. When a new
// build's worker takes over a page that has had no key yet, the page starts
// again on the new files; after a key, the next visit has them.
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    const stats = window.mindNudge && window.mindNudge.stats;
    if (hadWorker && stats && stats.keyAt === 0) location.reload();
  });
  // A page loaded from the kept files asks for the newest build at once.
  navigator.serviceWorker.register('service_worker.js')
    .then((registration) => registration.update())
    .catch((error) => console.log(`Mind-Nudge will not be kept for offline play: ${error}`));
})();
