#pragma once
// The files the program keeps of its own (the record), as the operating
// system has them: one append in one step, a whole file read, the program's
// state directory and the local date. The services call these instead of
// the system; platform/posix/ and platform/windows/ implement them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How a file ended when an append began.
struct FileEnd {
  bool empty = true;             // no bytes yet
  bool ends_in_line_end = true;  // its last byte is a line feed (or it is empty)
};

// Whether a symbolic link at a path is followed (a file the user named) or
// refused (the program's own place, where it made no link).
enum class Links : uint8_t { followed, refused };

// Appends `text_for(end)` to the regular file at `path` with one write,
// creating it (readable and writable by its owner only), and flushes it to
// the disk before returning. The file is locked from the look at its end to
// the write, so appends by other programs at the same time come wholly
// before or after it; another program's lock is waited for lock_limit at
// most (platform/lock_wait.h), and a file system without locks is written
// unlocked. Anything but a regular file is refused. The append is a kept
// write (platform/kept_writes.h). Returns why it could not, or an empty text.
std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for,
                           Links links = Links::followed);

enum class FileReadStatus : uint8_t {
  read,        // the file was read
  missing,     // there is no file at the path
  unreadable,  // the file is there but cannot be read, or is no regular file
};
struct FileRead {
  FileReadStatus status = FileReadStatus::read;
  std::string error;  // why it is unreadable
};

// Reads the regular file at `path` from the start, handing each piece to
// `take`: the bytes it held at a moment when no append was under way (taken
// under a shared lock, waited for lock_limit at most), or, where the lock
// cannot be had, its whole lines then. What is appended meanwhile is left
// for the next reading, so a reader never sees half a line.
FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take);

struct PlaceFound {
  std::string path;   // empty when none can be named
  std::string error;  // why not
};

// The file `name` in the program's state directory, from the environment:
// $XDG_STATE_HOME/mind-nudge/ or ~/.local/state/mind-nudge/ on POSIX systems,
// %LOCALAPPDATA%\mind-nudge\ on Windows.
PlaceFound state_file(std::string_view name);

// The file `name` in the program's settings directory, from the
// environment: $XDG_CONFIG_HOME/mind-nudge/ or ~/.config/mind-nudge/ on
// POSIX systems, %APPDATA%\mind-nudge\ on Windows.
PlaceFound settings_file(std::string_view name);

// Creates the directories of `file`'s path that are missing, each open to
// its owner only; returns why not, or an empty text.
std::string make_directories_for(const std::string& file);

// Why the directories of `file`'s path are not safe for a file of the
// program's own, or an empty text: on POSIX systems each one is owned by the
// user or the superuser and writable by no other user, unless its sticky bit
// keeps others' entries apart (as /tmp's does), and the file's own directory
// is the user's and only the user writes in it; elsewhere another user could
// put a link in the file's place, or the directory itself. Windows keeps a
// user's local application data to that user.
std::string unsafe_directories(const std::string& file);

// Puts `bytes` at `path` whole or not at all: the new bytes go to a file of
// their own beside the old one, are flushed to the disk and then take its
// name, so a write that fails (a full disk, a size limit) leaves the old file
// as it was. Through a symbolic link its target is replaced; something else
// at `path` (a device, a pipe) is written to in place. Returns why it could
// not, or an empty text.
std::string write_file_replacing(const std::string& path, std::string_view bytes);

// Whether both paths name one existing file.
bool same_file(const std::string& a, const std::string& b);

// The process's number, as the system gives it: with the time it tells one
// run of the program from another.
long process_id();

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
