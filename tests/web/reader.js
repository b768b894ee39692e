// Injected into the page by the tests: reads the program's picture back (what
// the canvas was last drawn from) and its text cells, compares it with a
// headless frame, and compares the canvas itself with the frame scaled.
'use strict';

window.testReader = (() => {
  const glyphs = {};

  function bytesOfHex(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  // The picture at the program's own size, as the page scaled it onto the
  // canvas at its last frame.
  function picture() {
    const shown = window.mindNudge.picture();
    if (!shown) return { width: 0, height: 0, rgb: new Uint8Array(0) };
    const { width, height, rgba } = shown;
    const rgb = new Uint8Array(width * height * 3);
    for (let i = 0; i < width * height; i++) rgb.set(rgba.subarray(i * 4, i * 4 + 3), i * 3);
    return { width, height, rgb };
  }

  function lit(shown, x, y) {
    const i = (y * shown.width + x) * 3;
    return (shown.rgb[i] | shown.rgb[i + 1] | shown.rgb[i + 2]) !== 0;
  }

  // A cell's character: its lit pixels are a glyph's; '?' when none matches.
  function cellCharacter(shown, row, column, height) {
    const table = glyphs[height];
    for (let i = 0; i < 256; i++) {
      const code = (i + 32) % 256;  // a blank cell reads as ' ', not code 0
      let same = true;
      for (let y = 0; y < height && same; y++) {
        const bits = table[code * height + y];
        for (let x = 0; x < 8 && same; x++)
          same = lit(shown, (column - 1) * 8 + x, (row - 1) * height + y) === ((bits & (0x80 >> x)) !== 0);
      }
      if (same) return String.fromCharCode(code);
    }
    return '?';
  }

  return {
    setGlyphs(hex8, hex16) {
      glyphs[8] = bytesOfHex(hex8);
      glyphs[16] = bytesOfHex(hex16);
    },
    size() {
      const shown = picture();
      return `${shown.width}x${shown.height}`;
    },
    // Text row `row` (1-based) with its trailing blanks taken off.
    rowText(row) {
      const shown = picture();
      const height = shown.width === 320 ? 8 : 16;
      let text = '';
      for (let column = 1; column <= shown.width / 8; column++)
        text += cellCharacter(shown, row, column, height);
      return text.replace(/ +$/, '');
    },
    // Null when the canvas holds `hex`'s pixels (the frame scaled to the
    // canvas's size), or where it differs.
    canvasDifferences(width, height, hex) {
      const screen = document.getElementById('screen');
      if (screen.width !== width || screen.height !== height)
        return `the canvas is ${screen.width}x${screen.height}, not ${width}x${height}`;
      const data = screen.getContext('2d').getImageData(0, 0, width, height).data;
      const expected = bytesOfHex(hex);
      let count = 0;
      let first = null;
      for (let i = 0; i < width * height; i++) {
        if (data[i * 4] === expected[i * 3] && data[i * 4 + 1] === expected[i * 3 + 1] &&
            data[i * 4 + 2] === expected[i * 3 + 2]) continue;
        count += 1;
        first = first || `(${i % width}, ${Math.floor(i / width)}) is ${data.subarray(i * 4, i * 4 + 3)}`;
      }
      return count === 0 ? null : `${count} pixels differ, first ${first}`;
    },
    // Null when the canvas shows the frame's pixels, outside the boxes
    // [x0, x1, y0, y1] (inclusive) left out; otherwise where it differs.
    differences(width, height, hex, leftOut = []) {
      const shown = picture();
      if (shown.width !== width || shown.height !== height)
        return `the canvas shows ${shown.width}x${shown.height}, not ${width}x${height}`;
      const expected = bytesOfHex(hex);
      let count = 0;
      let first = null;
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          if (leftOut.some(([x0, x1, y0, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1)) continue;
          const i = (y * width + x) * 3;
          if (shown.rgb[i] === expected[i] && shown.rgb[i + 1] === expected[i + 1] &&
              shown.rgb[i + 2] === expected[i + 2]) continue;
          count += 1;
          first = first || `(${x}, ${y}) is ${shown.rgb.subarray(i, i + 3)}, not ${expected.subarray(i, i + 3)}`;
        }
      }
      return count === 0 ? null : `${count} pixels differ, first ${first}`;
    },
  };
})();
