#pragma once
// The files the program keeps of its own (the record), as the operating
// system has them: one append in one step, a whole file read, the program's
// state directory and the local date. The services call these instead of
// the system; platform/posix/ and platform/win32/ implement them.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How a file ended when an append began.
struct FileEnd {
  bool empty = true;             // no bytes yet
  bool ends_in_line_end = true;  // its last byte is a line feed (or it is empty)
};

// Appends `text_for(end)` to the regular file at `path` with one write,
// creating it (readable and writable by its owner only), and flushes it to
// the disk before returning. Appends by other programs at the same time come
// wholly before or after it. Returns why it could not, or an empty text.
std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for);

enum class FileReadStatus : uint8_t {
  read,        // the file was read
  missing,     // there is no file at the path
  unreadable,  // the file is there but cannot be read, or is no regular file
};
struct FileRead {
  FileReadStatus status = FileReadStatus::read;
  std::string error;  // why it is unreadable
};

// Reads the regular file at `path` from the start, handing each piece to `take`.
FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take);

struct PlaceFound {
  std::string path;   // empty when none can be named
  std::string error;  // why not
};

// The file `name` in the program's state directory, from the environment:
// $XDG_STATE_HOME/mind-nudge/ or ~/.local/state/mind-nudge/ on POSIX systems,
// %LOCALAPPDATA%\mind-nudge\ on Windows.
PlaceFound state_file(std::string_view name);

// Creates the directories of `file`'s path that are missing, each open to
// its owner only; returns why not, or an empty text.
std::string make_directories_for(const std::string& file);

// Whether both paths name one existing file.
bool same_file(const std::string& a, const std::string& b);

// A local date and time to the second.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
LocalDateTime local_date_time();

}  // namespace platform
