#include "services/lifecycle/key_watch.h"

#include "platform/platform.h"

namespace lifecycle {
namespace {

using platform::KeyDown;
using platform::KeyKind;
using platform::KeyRoute;

KeyWatch the_watch;

bool is_break(const KeyDown& key) {
  return key.ctrl && !key.alt && (key.kind == KeyKind::pause || key.kind == KeyKind::scroll_lock);
}

// Ctrl+Num Lock, and the Pause key alone, which is a PC's Ctrl+Num Lock.
bool is_hold(const KeyDown& key) {
  if (key.alt) return false;
  return (key.kind == KeyKind::num_lock && key.ctrl) || (key.kind == KeyKind::pause && !key.ctrl);
}

// While held: the next key that is not a lock key or modifier ends the hold.
KeyRoute watch_while_held(const KeyDown& key) {
  switch (key.kind) {
    case KeyKind::ctrl:
    case KeyKind::shift:
      return KeyRoute::to_queue;
    case KeyKind::insert:
    case KeyKind::caps_lock:
    case KeyKind::num_lock:
    case KeyKind::scroll_lock:
    case KeyKind::alt:
      if (!is_break(key)) return KeyRoute::taken;
      break;
    case KeyKind::pause:
      // Pause alone is Ctrl+Num Lock: Ctrl goes to the system and Num Lock
      // is taken without effect. With Ctrl it is Ctrl+Break.
      if (!key.ctrl) return KeyRoute::taken;
      break;
    default:
      break;
  }
  // A break while held only ends the hold.
  the_watch.held.store(false);
  return KeyRoute::taken;
}

}  // namespace

KeyWatch& key_watch() {
  return the_watch;
}

KeyRoute watch_key(const KeyDown& key) {
  if (!the_watch.installed.load()) return KeyRoute::to_queue;
  if (the_watch.held.load()) return watch_while_held(key);
  if (is_break(key)) {
    the_watch.break_requested.store(true);
    return KeyRoute::taken;
  }
  if (is_hold(key)) {
    the_watch.held.store(true);
    return KeyRoute::taken;
  }
  if (key.kind == KeyKind::print_screen && key.ctrl)
    the_watch.printer_echo.store(!the_watch.printer_echo.load());
  return KeyRoute::to_queue;
}

void install_key_watch() {
  the_watch.installed.store(true);
  platform::set_key_watch_hook(&watch_key);
}

void remove_key_watch() {
  platform::set_key_watch_hook(nullptr);
  the_watch.installed.store(false);
  the_watch.break_requested.store(false);
  the_watch.held.store(false);
  the_watch.printer_echo.store(false);
}

}  // namespace lifecycle
