// The program's own files on Windows. Paths are UTF-8 and turned into the
// system's UTF-16; an append holds a lock on the file while it looks at the
// file's end and writes, so appends at the same time never mix, and a reader
// takes the file's size under a shared lock, so it never reads half a line.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/kept_writes.h"
#include "platform/lock_wait.h"

namespace platform {
namespace {

std::wstring wide(std::string_view text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      length);
  return converted;
}

std::string utf8(std::wstring_view text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      length, nullptr, nullptr);
  return converted;
}

// The system's words for the last error, on one line.
std::string last_error() {
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = message != nullptr ? utf8(message) : "error " + std::to_string(code);
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
    text.pop_back();
  return text;
}

std::string failure(std::string_view what) {
  return std::string(what) + ": " + last_error();
}

FileEnd file_end(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return {};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  char last = '\n';
  DWORD got = 0;
  const bool read = ReadFile(file, &last, 1, &got, &at) && got == 1;
  return {false, !read || last == '\n'};
}

// The lock's byte, far beyond any record's end. Windows' locks keep others'
// reads and writes out of the bytes they cover, so the lock covers none of
// the file's bytes: a reader reads while an append waits. (Earlier versions
// locked every byte, this one among them, so they and this one still keep
// out of each other's way.)
constexpr DWORD lock_offset_low = 0xFFFFFFFF;
constexpr DWORD lock_offset_high = 0x7FFFFFFF;

// Takes the lock (exclusive, or shared for a reader), waiting at most
// lock_limit for another program to let go of it.
LockTry lock(HANDLE file, DWORD kind, OVERLAPPED& at) {
  at = {};
  at.Offset = lock_offset_low;
  at.OffsetHigh = lock_offset_high;
  return wait_for_lock(
      [&] {
        if (LockFileEx(file, kind | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
          return LockTry::locked;
        return GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING
                   ? LockTry::busy
                   : LockTry::unavailable;
      },
      lock_limit);
}

void unlock(HANDLE file, OVERLAPPED& at) {
  UnlockFileEx(file, 0, 1, 0, &at);
}

std::string held_too_long() {
  return "another program has held it locked for more than " +
         std::to_string(lock_limit.count() / 1000) + " seconds";
}

// How much of the file a reader takes: all that was there while no append
// was under way, or, where the lock cannot be had, its whole lines.
int64_t readable_size(HANDLE file) {
  OVERLAPPED at{};
  const LockTry locked = lock(file, 0, at);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) size.QuadPart = 0;
  if (locked == LockTry::locked) {
    unlock(file, at);
    return size.QuadPart;
  }
  const int64_t whole = whole_lines_length(
      [file](char* into, int64_t count, int64_t offset) -> int64_t {
        OVERLAPPED from{};
        from.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
        from.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return ReadFile(file, into, static_cast<DWORD>(count), &got, &from) ? got : -1;
      },
      size.QuadPart);
  // Those reads moved the file's position; the reading starts at the start.
  SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN);
  return whole;
}

}  // namespace

std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for,
                           Links links) {
  const KeptWrite kept;
  // A link refused is opened as itself, and then seen to be one.
  const DWORD link_flag = links == Links::refused ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  const HANDLE file = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA | GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | link_flag, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("cannot open it");
  BY_HANDLE_FILE_INFORMATION info{};
  if (links == Links::refused && GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(file);
    return "it is a symbolic link";
  }
  // A pipe or a device would swallow the line or keep it nowhere.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return "not a regular file";
  }
  // A lock held too long by another program costs this line, not the game.
  OVERLAPPED at{};
  const LockTry locked = lock(file, LOCKFILE_EXCLUSIVE_LOCK, at);
  if (locked != LockTry::locked) {
    const std::string error = locked == LockTry::busy ? held_too_long() : failure("cannot lock it");
    CloseHandle(file);
    return error;
  }
  const std::string text = text_for(file_end(file));
  std::string error;
  DWORD written = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    error = failure("cannot write to it");
  } else if (written != text.size()) {
    error = "cannot write to it: only part of the line was written";
  } else if (!FlushFileBuffers(file)) {
    error = failure("cannot flush it to the disk");
  }
  unlock(file, at);
  CloseHandle(file);
  return error;
}

FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take) {
  const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
      return {FileReadStatus::missing, {}};
    return {FileReadStatus::unreadable, last_error()};
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {FileReadStatus::unreadable, "not a regular file"};
  }
  // Lines appended after this moment are left for the next reading.
  int64_t left = readable_size(file);
  char buffer[65536];
  while (left > 0) {
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min<int64_t>(left, sizeof buffer));
    if (!ReadFile(file, buffer, wanted, &count, nullptr)) {
      const std::string why = last_error();
      CloseHandle(file);
      return {FileReadStatus::unreadable, why};
    }
    if (count == 0) break;
    take(std::string_view(buffer, count));
    left -= count;
  }
  CloseHandle(file);
  return {};
}

namespace {

// The file `name` in the mind-nudge folder of the folder that the
// environment's `variable` names.
PlaceFound file_in_folder(const wchar_t* variable, std::string_view name) {
  const wchar_t* folder = _wgetenv(variable);
  if (folder == nullptr || folder[0] == L'\0') return {{}, utf8(variable) + " names no directory"};
  return {utf8(folder) + "\\mind-nudge\\" + std::string(name), {}};
}

}  // namespace

PlaceFound state_file(std::string_view name) {
  return file_in_folder(L"LOCALAPPDATA", name);
}

PlaceFound settings_file(std::string_view name) {
  return file_in_folder(L"APPDATA", name);
}

std::string make_directories_for(const std::string& file) {
  // Each directory on the way, from the top: an existing one is left as it
  // is; a drive ("C:") or a server's share is never made.
  const size_t first = file.find_first_of("\\/", file.size() > 2 && file[1] == ':' ? 3 : 1);
  for (size_t slash = first; slash != std::string::npos;
       slash = file.find_first_of("\\/", slash + 1)) {
    const std::string directory = file.substr(0, slash);
    if (CreateDirectoryW(wide(directory).c_str(), nullptr) ||
        GetLastError() == ERROR_ALREADY_EXISTS)
      continue;
    return directory + ": " + last_error();
  }
  return {};
}

std::string unsafe_directories(const std::string&) {
  return {};
}

std::string write_file_replacing(const std::string& path, std::string_view bytes) {
  const std::wstring target = wide(path);
  const std::wstring temporary = target + L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount64());
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("cannot open it");
  std::string error;
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    error = failure("cannot write it");
  } else if (!FlushFileBuffers(file)) {
    error = failure("cannot flush it to the disk");
  }
  CloseHandle(file);
  if (error.empty() && !MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = failure("cannot put it in place");
  if (!error.empty()) DeleteFileW(temporary.c_str());
  return error;
}

bool same_file(const std::string& a, const std::string& b) {
  const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return identity(a, first) && identity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

long process_id() {
  return static_cast<long>(GetCurrentProcessId());
}

LocalDateTime local_date_time() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace platform
