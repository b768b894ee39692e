// The program's own files in the page, which has no file system: the
// browser's storage for the site keeps them (page/storage.js, under each
// file's path). The browser keeps a site's storage to that site; an append
// there is one step that never rewrites what is kept, and a read takes the
// whole text at once, so neither waits for a lock.
#include "platform/files.h"

#include <emscripten.h>

#include <string>

#include "platform/kept_writes.h"

// clang-format off
// How the file ends: 0 empty or missing, 1 after a line end, 2 otherwise.
EM_JS(int, page_file_end, (const char* path), {
  const storage = globalThis.mindNudgeStorage;
  return storage ? storage.fileEnd(UTF8ToString(path)) : 0;
});
// Appends (or with `whole`, replaces the file with) the text: 0 when it is
// kept, 1 when the storage is full, 2 when it is refused.
EM_JS(int, page_file_write, (const char* path, const char* text, int size, int whole), {
  const storage = globalThis.mindNudgeStorage;
  if (!storage) return 2;
  const name = UTF8ToString(path);
  const bytes = UTF8ToString(text, size);
  return whole ? storage.replace(name, bytes) : storage.append(name, bytes);
});
// The file's size in UTF-8 bytes, kept for page_file_take; -1 when it is missing.
EM_JS(int, page_file_size, (const char* path), {
  const storage = globalThis.mindNudgeStorage;
  const text = storage ? storage.read(UTF8ToString(path)) : null;
  if (text === null) return -1;
  Module.mnFileBytes = new TextEncoder().encode(text);
  return Module.mnFileBytes.length;
});
EM_JS(void, page_file_take, (char* into), {
  HEAPU8.set(Module.mnFileBytes, into);
  Module.mnFileBytes = null;
});
// clang-format on

namespace platform {
namespace {

std::string written(int answer) {
  if (answer == 0) return {};
  return answer == 1 ? "the browser's storage is full" : "the browser refuses the page its storage";
}

// A file's name in the storage: `prefix` and the name without its extension.
PlaceFound stored_as(std::string_view prefix, std::string_view name) {
  return {std::string(prefix) + std::string(name.substr(0, name.rfind('.'))), {}};
}

}  // namespace

std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for, Links) {
  const KeptWrite kept;
  const int end = page_file_end(path.c_str());
  const std::string text = text_for({end == 0, end != 2});
  return written(page_file_write(path.c_str(), text.c_str(), static_cast<int>(text.size()), 0));
}

FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take) {
  const int size = page_file_size(path.c_str());
  if (size < 0) return {FileReadStatus::missing, {}};
  std::string bytes(static_cast<size_t>(size), '\0');
  page_file_take(bytes.data());
  take(bytes);
  return {};
}

std::string write_file_replacing(const std::string& path, std::string_view bytes) {
  const std::string text(bytes);
  return written(page_file_write(path.c_str(), text.c_str(), static_cast<int>(text.size()), 1));
}

// The state directory is the storage's names that begin "mind-nudge.", each
// a file's name without its extension: the record, record.csv, is
// "mind-nudge.record", where the page has always kept it. The settings
// directory's begin "mind-nudge.settings.".
PlaceFound state_file(std::string_view name) {
  return stored_as("mind-nudge.", name);
}

PlaceFound settings_file(std::string_view name) {
  return stored_as("mind-nudge.settings.", name);
}

std::string make_directories_for(const std::string&) {
  return {};
}

std::string unsafe_directories(const std::string&) {
  return {};
}

bool same_file(const std::string& a, const std::string& b) {
  return a == b;
}

}  // namespace platform
