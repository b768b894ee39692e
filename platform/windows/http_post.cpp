// The experiment's requests with WinHTTP, the system's own HTTP client: one
// session kept for the run, a connection and request for each call.
#include "platform/http_post.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Converts UTF-8 to the UTF-16 that WinHTTP takes: the first call only measures, the second fills.
// The byte count is passed, so no closing zero is counted, and an empty text gives an empty
// result.
std::wstring wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                      length);
  return converted;
}

// Closes its handle when it goes out of scope, so each early return of post_json releases what it
// opened, the request before its connection. Copying is forbidden because two owners would close
// one handle twice.
struct InternetHandle {
  HINTERNET handle = nullptr;
  explicit InternetHandle(HINTERNET opened) : handle(opened) {}
  ~InternetHandle() {
    if (handle) WinHttpCloseHandle(handle);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
};

// Reads the thread's last error, so it has to be called right after the call that failed, before
// another system call replaces the code.
std::string failure(const char* what) {
  return std::string(what) + " (WinHTTP error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

HttpAnswer post_json(const std::string& url, const std::string& body, int seconds) {
  // Held for the whole exchange: calls from several threads wait for each other, and none changes
  // the shared session's timeouts under another.
  static std::mutex one_at_a_time;
  const std::scoped_lock lock(one_at_a_time);
  static const InternetHandle session(WinHttpOpen(L"mind-nudge", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                                  0));
  HttpAnswer answer;
  if (!session.handle) {
    answer.error = failure("WinHTTP could not start");
    return answer;
  }
  std::wstring address = wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A null pointer with a non-zero length makes WinHttpCrackUrl point the part into `address`
  // instead of copying it. So `address` has to outlive `parts`, and host and path are built by
  // length, as the parts have no closing zero.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    answer.error = "not an http or https address";
    return answer;
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  const int milliseconds = seconds * 1000;
  // The limit holds for name lookup, connecting, sending and receiving separately, so a call can
  // take longer than `seconds`.
  WinHttpSetTimeouts(session.handle, milliseconds, milliseconds, milliseconds, milliseconds);
  const InternetHandle connection(WinHttpConnect(session.handle, host.c_str(), parts.nPort, 0));
  if (!connection.handle) {
    answer.error = failure("cannot reach the server");
    return answer;
  }
  const InternetHandle request(
      WinHttpOpenRequest(connection.handle, L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES,
                         parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
  if (!request.handle) {
    answer.error = failure("cannot make the request");
    return answer;
  }
  // A redirect is not followed: its own status and body become the answer.
  DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                   sizeof no_redirects);
  const wchar_t* headers = L"Content-Type: application/json\r\n";
  if (!WinHttpSendRequest(request.handle, headers, static_cast<DWORD>(-1),
                          const_cast<char*>(body.data()), static_cast<DWORD>(body.size()),
                          static_cast<DWORD>(body.size()), 0)) {
    answer.error = failure("cannot reach the server");
    answer.sent = GetLastError() != ERROR_WINHTTP_CANNOT_CONNECT &&
                  GetLastError() != ERROR_WINHTTP_NAME_NOT_RESOLVED;
    return answer;
  }
  // From here on the server may have acted on the request, so `sent` stays true even when the
  // answer fails.
  answer.sent = true;
  if (!WinHttpReceiveResponse(request.handle, nullptr)) {
    answer.error = failure("no answer came");
    return answer;
  }
  DWORD status = 0, size = sizeof status;
  WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  for (;;) {
    char piece[4096];
    DWORD read = 0;
    if (!WinHttpReadData(request.handle, piece, sizeof piece, &read)) {
      answer.error = failure("the answer broke off");
      return answer;
    }
    if (read == 0) break;
    answer.body.append(piece, read);
  }
  // Set only once the whole body is read; an answer that broke off keeps its pieces and its error,
  // but gets no status.
  answer.status = static_cast<int>(status);
  return answer;
}

}  // namespace platform
