#pragma once
// The browser: the picture on the page's <canvas>, the page's keyboard
// events, the bell through Web Audio, the PC timer's tick and the local clock
// from the browser. Built with Emscripten, without SDL and without threads:
// the program runs on the page's one thread, and each of its waits is a
// yield to the browser through Asyncify, so the page stays live and idles
// while the program waits. The page's script (page/page.js) draws, reads the
// keys and plays the bell.
//
// Limitations: the browser keeps some keys for itself (Ctrl+W, Ctrl+T,
// Ctrl+N; F5, F11 and F12 are left to it on purpose); there is no standard
// input or output beside the page, so both count as the console.

namespace platform::web {

// Runs the program on the page's thread; returns its exit code once it has
// ended and the page has been told.
int run(void (*program)());

}  // namespace platform::web
