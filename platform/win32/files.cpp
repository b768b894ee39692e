// The program's own files on Windows. Paths are UTF-8 and turned into the
// system's UTF-16; an append holds a lock on the file while it looks at the
// file's end and writes, so appends at the same time never mix.
#include "platform/files.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Called twice on the same text: the first call only measures, the second fills a string of that
// length. Empty text measures 0 and gives an empty string. Bytes that are not valid UTF-8 become
// replacement characters rather than an error, as no strict flag is passed.
std::wstring wide(std::string_view text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      length);
  return converted;
}

// The way back from wide, with the same measure-then-fill pair of calls; the terminating zero is
// not counted because the length is passed explicitly.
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
  // Read before anything else here, since later system calls may replace the thread's error code.
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  // The system allocates the message, so it is copied out and then given back with LocalFree. A
  // code without a message still gives a text, such as "error 1234".
  std::string text = message != nullptr ? utf8(message) : "error " + std::to_string(code);
  if (message != nullptr) LocalFree(message);
  // System messages tend to end in a full stop and a line break: "Access is denied.\r\n" loses
  // three characters and becomes "Access is denied".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
    text.pop_back();
  return text;
}

// Call it straight after the failing system call, before any cleanup that could change the last
// error.
std::string failure(std::string_view what) {
  return std::string(what) + ": " + last_error();
}

// Looks at the last byte only. The second value returned is true when that byte is a newline or
// could not be read; an empty file, or one whose size is unknown, gives the default FileEnd.
FileEnd file_end(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart == 0) return {};
  OVERLAPPED at{};
  // The 64-bit offset of the last byte goes in as two halves: a size of 0x100000001 gives Offset 0
  // and OffsetHigh 1.
  at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  char last = '\n';
  DWORD got = 0;
  const bool read = ReadFile(file, &last, 1, &got, &at) && got == 1;
  return {false, !read || last == '\n'};
}

// The whole of any file, for LockFileEx.
constexpr DWORD whole_low = 0xFFFFFFFF;
constexpr DWORD whole_high = 0xFFFFFFFF;

}  // namespace

// Returns an empty string on success, otherwise the reason. The order is open, check the kind of
// file, lock, look at the end, write, flush, unlock; each early return closes the handle first.
std::string append_to_file(const std::string& path,
                           const std::function<std::string(const FileEnd&)>& text_for,
                           Links links) {
  // A link refused is opened as itself, and then seen to be one.
  const DWORD link_flag = links == Links::refused ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  // Append access without general write access makes each write land at the file's current end,
  // wherever the read in file_end left the position. Read access is there for that last byte.
  // Sharing writes lets a second appender open the file and wait at the lock instead of failing
  // here.
  const HANDLE file = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA | GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | link_flag, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("cannot open it");
  BY_HANDLE_FILE_INFORMATION info{};
  // Asked of the open handle, not of the path, so the answer concerns the very file that would be
  // written.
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
  // Zero offsets start the lock at the first byte, and its length reaches far past the end, so the
  // bytes about to be appended are covered too. Without the fail-immediately flag the call waits
  // for another holder.
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, whole_low, whole_high, &whole)) {
    // The message is built before CloseHandle, which could replace the error code.
    const std::string error = failure("cannot lock it");
    CloseHandle(file);
    return error;
  }
  // The text is made under the lock, so what text_for learns about the end still holds when the
  // text is written. A text_for that appended to this same file would wait for this lock forever.
  const std::string text = text_for(file_end(file));
  std::string error;
  DWORD written = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    error = failure("cannot write to it");
  } else if (written != text.size()) {
    // The system reports no error for a short write, so the reason is given in words of its own.
    error = "cannot write to it: only part of the line was written";
  } else if (!FlushFileBuffers(file)) {
    error = failure("cannot flush it to the disk");
  }
  // The range must be the one that was locked, and it is let go only after the flush.
  UnlockFileEx(file, 0, whole_low, whole_high, &whole);
  CloseHandle(file);
  return error;
}

// Hands the file over in pieces of at most 65536 bytes, so a line or a UTF-8 sequence may be split
// between two calls of take. The view points into a buffer that the next read overwrites. An empty
// file calls take not at all, and a read that fails midway returns unreadable after earlier pieces
// were already taken.
FileRead read_file(const std::string& path, const std::function<void(std::string_view)>& take) {
  const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A missing file or directory is told apart from one that exists but cannot be opened.
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
      return {FileReadStatus::missing, {}};
    return {FileReadStatus::unreadable, last_error()};
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {FileReadStatus::unreadable, "not a regular file"};
  }
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
      const std::string why = last_error();
      CloseHandle(file);
      return {FileReadStatus::unreadable, why};
    }
    // A successful read of zero bytes is the end of the file.
    if (count == 0) break;
    take(std::string_view(buffer, count));
  }
  CloseHandle(file);
  return {};
}

// Only builds the path: nothing is created or looked up on disk. An unset and an empty variable
// count alike, and the reason then comes back in place of a path.
PlaceFound state_file(std::string_view name) {
  const wchar_t* local_app_data = _wgetenv(L"LOCALAPPDATA");
  if (local_app_data == nullptr || local_app_data[0] == L'\0')
    return {{}, "LOCALAPPDATA names no directory"};
  return {utf8(local_app_data) + "\\mind-nudge\\" + std::string(name), {}};
}

std::string make_directories_for(const std::string& file) {
  // Each directory on the way, from the top: an existing one is left as it
  // is; a drive ("C:") or a server's share is never made.
  const size_t first = file.find_first_of("\\/", file.size() > 2 && file[1] == ':' ? 3 : 1);
  // For "C:\a\b\f.txt" the search starts at index 3, past the drive's own slash, and makes "C:\a"
  // and then "C:\a\b". The last part has no slash after it, so the file itself is not made.
  for (size_t slash = first; slash != std::string::npos;
       slash = file.find_first_of("\\/", slash + 1)) {
    const std::string directory = file.substr(0, slash);
    if (CreateDirectoryW(wide(directory).c_str(), nullptr) ||
        GetLastError() == ERROR_ALREADY_EXISTS)
      continue;
    // Stops at the first failure; directories made before it stay.
    return directory + ": " + last_error();
  }
  return {};
}

std::string unsafe_directories(const std::string&) {
  return {};
}

// Writes a new file beside the target and renames it over the target, so a failed write leaves the
// old contents alone. The same directory keeps the rename on one volume.
std::string write_file_replacing(const std::string& path, std::string_view bytes) {
  const std::wstring target = wide(path);
  const std::wstring temporary = target + L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount64());
  // CREATE_NEW fails if the temporary name is already taken, rather than overwriting that file.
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
  // The handle shares nothing, so it must be closed before the rename can work; the flush before
  // it puts the contents on disk before they get the target's name.
  CloseHandle(file);
  if (error.empty() && !MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = failure("cannot put it in place");
  // After any failure from the write onwards the temporary file is removed.
  if (!error.empty()) DeleteFileW(temporary.c_str());
  return error;
}

// Compares volume and file index rather than names, so two spellings, a link and its target, or
// two hard links count as the same. If either path cannot be opened the answer is false, even for
// two equal paths.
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

// Wall-clock time in the local zone, cut to whole seconds; it can jump when the clock or daylight
// saving changes.
LocalDateTime local_date_time() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace platform
