#pragma once
// Where the record is kept when the command line names no file:
// $XDG_STATE_HOME/mind-nudge/record.csv, or ~/.local/state/mind-nudge/record.csv
// when XDG_STATE_HOME is unset, empty or not an absolute path.

#include <sys/types.h>

#include <string>

namespace record {

struct PlaceFound {
  std::string path;   // the record file's path; empty when none can be named
  std::string error;  // why not
};

// The default record file, from the environment's XDG_STATE_HOME and HOME
// (nullptr when unset).
PlaceFound default_record_file(const char* state_home, const char* home);

// The same from the process's environment.
PlaceFound default_record_file();

// Creates the directories of `file`'s path that are missing, each readable
// by its owner only; returns why not, or an empty text.
std::string make_record_directories(const std::string& file);

// Why the directories of `file`'s path are not safe for the default record,
// or an empty text. Each one is owned by `user` or the superuser and writable
// by no other user, unless its sticky bit keeps others' entries apart (as
// /tmp's does); the record's own directory is `user`'s, and only `user`
// writes in it. Elsewhere another user could put a link in the record's
// place, or the directory itself.
std::string unsafe_directories(const std::string& file, uid_t user);

}  // namespace record
