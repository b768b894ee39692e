// Game controllers in the page, through the browser's Gamepad API: a
// controller of the standard mapping plays as one does in the window. The
// API tells of no button going down, so while a controller is connected the
// controllers are read at every animation frame; with none, nothing runs.
// Each press goes to the program (mindNudge.pad), whose own table makes it
// a key: the d-pad and the left stick up and down U and D, A Enter, B
// Backspace, Start the hold, Back with Start Ctrl+Break.
'use strict';

(() => {
  // The standard mapping's buttons, by the program's numbers for them
  // (platform/gamepad.h): A, B, Back, Start, up, down.
  const buttons = [0, 1, 8, 9, 12, 13];
  const back = 8;
  const pressedBefore = new Map();  // a controller's index: its buttons at the last frame
  let reading = false;
  // What the tests read: the presses passed on.
  const stats = { presses: 0 };
  window.mindNudgeGamepad = { stats };

  function pressed(pad, index) {
    return Boolean(pad.buttons[index] && pad.buttons[index].pressed);
  }

  function read() {
    const pads = [...(navigator.getGamepads ? navigator.getGamepads() : [])]
      .filter((pad) => pad && pad.connected && pad.mapping === 'standard');
    for (const pad of pads) {
      const before = pressedBefore.get(pad.index) || [];
      const now = buttons.map((index) => pressed(pad, index));
      now.forEach((down, number) => {
        if (!down || before[number]) return;
        stats.presses += 1;
        window.mindNudge.pad('_mn_pad_button', number, pressed(pad, back) ? 1 : 0);
      });
      pressedBefore.set(pad.index, now);
      if (pad.index < 4 && pad.axes.length > 1) {
        const y = Math.max(-32768, Math.min(32767, Math.round(pad.axes[1] * 32767)));
        window.mindNudge.pad('_mn_pad_stick', pad.index, y);
      }
    }
    reading = pads.length > 0;
    if (reading) requestAnimationFrame(read);
  }

  window.addEventListener('gamepadconnected', () => {
    if (reading) return;
    reading = true;
    requestAnimationFrame(read);
  });
  window.addEventListener('gamepaddisconnected', (event) => {
    if (event.gamepad) pressedBefore.delete(event.gamepad.index);
  });
})();
