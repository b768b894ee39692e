// What the page keeps in the browser's storage (localStorage, per site): the
// program's files (platform/browser/files.cpp: the record) and the page's
// settings. A file is the text kept under its name, then one entry for each
// append, under the name, "/" and a stamp that sorts in the order written:
// an append never rewrites what is kept, so pages in two tabs that append at
// once lose nothing. Storage that is full or refused is said once, in a bar
// at the top of the page; play goes on.
'use strict';

(() => {
  const kept = 0;
  const full = 1;
  const refused = 2;
  // This page's stamps: its own mark, after the time and before a count.
  const pageMark = Math.random().toString(16).slice(2, 10).padEnd(8, '0');
  let lastTime = 0;
  let appends = 0;
  let warned = false;
  const listeners = [];

  const warning = document.createElement('p');
  warning.id = 'record-warning';
  warning.hidden = true;
  warning.setAttribute('role', 'alert');
  warning.addEventListener('click', () => { warning.hidden = true; });
  document.body.append(warning);

  function warnOnce(why) {
    if (warned) return;
    warned = true;
    warning.textContent = `This browser does not keep your record (${why}). Play goes on; ` +
                          'the games of this visit are not kept.';
    warning.hidden = false;
  }

  function failure(error) {
    const isFull = error && (error.name === 'QuotaExceededError' || error.code === 22);
    warnOnce(isFull ? 'its storage is full' : 'it refuses the page its storage');
    return isFull ? full : refused;
  }

  // The names of a file's appended entries, in the order written.
  function appended(name) {
    const prefix = `${name}/`;
    const names = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key !== null && key.startsWith(prefix)) names.push(key);
    }
    return names.sort();
  }

  // The file's text; null when there is none (or no storage to read).
  function read(name) {
    try {
      const first = localStorage.getItem(name);
      const rest = appended(name).map((key) => localStorage.getItem(key) || '');
      return first === null && rest.length === 0 ? null : (first || '') + rest.join('');
    } catch (error) {
      return null;
    }
  }

  // 0 when the file is empty or missing, 1 when it ends in a line end, 2 when not.
  function fileEnd(name) {
    const text = read(name) || '';
    if (text === '') return 0;
    return text.endsWith('\n') ? 1 : 2;
  }

  function changed(name) {
    for (const listener of listeners) if (listener.name === name) setTimeout(listener.call, 0);
  }

  function append(name, text) {
    lastTime = Math.max(lastTime, Date.now());
    appends += 1;
    const stamp = `${String(lastTime).padStart(15, '0')}-${pageMark}-${String(appends).padStart(9, '0')}`;
    try {
      localStorage.setItem(`${name}/${stamp}`, text);
    } catch (error) {
      return failure(error);
    }
    changed(name);
    return kept;
  }

  // Puts `text` in place of the whole file; what was kept stays when the
  // storage will not take it.
  function replace(name, text) {
    try {
      const old = appended(name);
      localStorage.setItem(name, text);
      for (const key of old) localStorage.removeItem(key);
    } catch (error) {
      return failure(error);
    }
    changed(name);
    return kept;
  }

  // Calls `call` after each change to the file, by this page or another.
  function onChange(name, call) {
    listeners.push({ name, call });
  }
  window.addEventListener('storage', (event) => {
    for (const listener of listeners) {
      if (event.key === null || event.key === listener.name || event.key.startsWith(`${listener.name}/`))
        listener.call();
    }
  });

  // --- The settings, one entry each ---

  function setting(name, otherwise) {
    try {
      const value = localStorage.getItem(`mind-nudge.setting.${name}`);
      return value === null ? otherwise : JSON.parse(value);
    } catch (error) {
      return otherwise;
    }
  }

  function keepSetting(name, value) {
    try {
      localStorage.setItem(`mind-nudge.setting.${name}`, JSON.stringify(value));
    } catch (error) {
      // Unkept, the setting holds for this visit.
    }
  }

  window.mindNudgeStorage = { fileEnd, append, read, replace, onChange, setting, keepSetting };
})();
