// The experiment's requests with libcurl: one handle kept for the run, so
// its connection to the server is kept alive from game to game.
#include "platform/http_post.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {
namespace {

size_t take_bytes(char* bytes, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(bytes, size * count);
  return size * count;
}

CURL* handle() {
  static CURL* const kept = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_easy_init();
  }();
  return kept;
}

}  // namespace

HttpAnswer post_json(const std::string& url, const std::string& body, int seconds) {
  static std::mutex one_at_a_time;
  const std::scoped_lock lock(one_at_a_time);
  HttpAnswer answer;
  CURL* curl = handle();
  if (!curl) {
    answer.error = "libcurl could not start";
    return answer;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds < 5 ? seconds : 5));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_bytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  const CURLcode done = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  if (done == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    answer.sent = true;
    return answer;
  }
  answer.error = curl_easy_strerror(done);
  // A connection that never came up carried nothing; past it the server may
  // have the request.
  answer.sent = done != CURLE_COULDNT_CONNECT && done != CURLE_COULDNT_RESOLVE_HOST &&
                done != CURLE_COULDNT_RESOLVE_PROXY && done != CURLE_UNSUPPORTED_PROTOCOL &&
                done != CURLE_URL_MALFORMAT;
  return answer;
}

}  // namespace platform
