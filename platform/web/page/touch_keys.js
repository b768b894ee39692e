// The on-screen keys, shown on a touch screen and, by the hint's button
// (which the next visits keep), on any: the letters of the game's answers,
// Enter, Backspace, the hold, Ctrl+Break, and a key that brings up the
// device's own keyboard (a hidden text field). Every key reaches the program as the keyboard's key-down of
// the same key does, so the program's PC key table makes it the PC's key.
'use strict';

(() => {
  const panel = document.getElementById('touch-keys');
  const toggle = document.getElementById('touch-toggle');
  const screen = document.getElementById('screen');
  const shift = 1;  // the modifier bits of page.js
  const ctrl = 2;

  // What each key sends: its KeyboardEvent.code, the character it types and
  // the modifiers held, as a PC keyboard would have them.
  const keys = [
    { label: 'U', code: 'KeyU', text: 'U', modifiers: shift },
    { label: 'D', code: 'KeyD', text: 'D', modifiers: shift },
    { label: 'P', code: 'KeyP', text: 'P', modifiers: shift },
    { label: 'Q', code: 'KeyQ', text: 'Q', modifiers: shift },
    { label: 'Enter', code: 'Enter' },
    { label: '\u232b', name: 'Backspace', code: 'Backspace' },
    { label: 'Hold', name: 'Hold (Pause)', code: 'Pause' },
    { label: 'Ctrl+\u200bBreak', name: 'Ctrl+Break', code: 'Pause', modifiers: ctrl },
  ];

  function send(code, text = '', modifiers = 0) {
    window.mindNudge.key(code, text ? text.codePointAt(0) : 0, modifiers);
  }

  // A pointer going down presses the key at once (`press`, when given);
  // taking the event keeps the focus where it is (the device's keyboard
  // stays up) and the page unzoomed.
  function addKey(label, name, press = null) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.textContent = label;
    button.setAttribute('aria-label', name);
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (press) press();
    });
    panel.append(button);
    return button;
  }

  for (const key of keys)
    addKey(key.label, key.name || key.label, () => send(key.code, key.text, key.modifiers));

  // --- The device's keyboard: a text field kept empty, whose input is typed ---

  const field = document.createElement('input');
  field.id = 'typing';
  field.type = 'text';
  field.autocomplete = 'off';
  field.spellcheck = false;
  field.enterKeyHint = 'enter';
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('aria-label', 'Typing for the game');
  panel.append(field);

  // A typed character as the key-down of the key that gives it on a US
  // layout; others as a key of another layout, which types what it gives.
  function typeCharacter(character) {
    if (character === '\n' || character === '\r') return send('Enter');
    if (character === ' ') return send('Space', ' ');
    if (/^[a-z]$/i.test(character))
      return send(`Key${character.toUpperCase()}`, character, character === character.toUpperCase() ? shift : 0);
    if (/^[0-9]$/.test(character)) return send(`Digit${character}`, character);
    return send('', character);
  }

  function typeText(text) {
    for (const character of text) typeCharacter(character);
  }

  // What the field holds (text that input could not be kept from) is typed and taken out.
  function typeFieldText() {
    const text = field.value;
    field.value = '';
    typeText(text);
  }

  // Keys that come as key codes (a keyboard, and mobile keyboards' Enter and
  // Backspace) go as the canvas's do; mobile keyboards' letters come with no
  // key code (229, "Unidentified") and arrive below as text instead.
  field.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229 || !event.code ||
        event.key === 'Unidentified' || event.key === 'Process') return;
    window.mindNudge.keyDown(event);
  });
  field.addEventListener('beforeinput', (event) => {
    if (event.isComposing || !event.cancelable) return;  // the input event takes it
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
      typeText(event.data || '');
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      send('Enter');
    } else if (event.inputType === 'deleteContentBackward') {
      send('Backspace');
    } else {
      return;
    }
    event.preventDefault();
  });
  field.addEventListener('input', (event) => {
    if (!event.isComposing) typeFieldText();
  });
  field.addEventListener('compositionend', typeFieldText);

  const keyboardKey = addKey('\u2328', 'Device keyboard');
  keyboardKey.classList.add('keyboard');
  // Focus from a click, which every browser counts as the user's wish to type.
  keyboardKey.addEventListener('click', () => {
    if (document.activeElement === field) screen.focus();
    else field.focus();
  });

  // --- Shown on a touch screen, or when asked for ---

  function show(shown) {
    panel.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
    if (!shown && document.activeElement === field) screen.focus();
  }

  // Shown or hidden by the button, which is kept for the next visits.
  toggle.addEventListener('click', () => {
    show(panel.hidden);
    window.mindNudgeStorage.keepSetting('onScreenKeys', !panel.hidden);
  });
  const touchScreen = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  show(window.mindNudgeStorage.setting('onScreenKeys', touchScreen));
  // The hint names the keys a touch screen has: the on-screen ones.
  for (const part of document.querySelectorAll('[data-hint]')) part.hidden = (part.dataset.hint === 'touch') !== touchScreen;
})();
