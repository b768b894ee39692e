/*
 * Walks the page's folder once, keeping in a map the files whose extension has a known content
 * type, under the path a request would use. Each file is read whole, counted towards a common
 * limit, marked if it is the top index, and hashed for its etag. Lookups afterwards use only that
 * map.
 */
#include "server/site.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/sha256.h"

namespace server {
namespace {

// The most the page's files may hold, all together.
constexpr uintmax_t most_site_bytes = 64u << 20;

std::string_view content_type_of(const std::filesystem::path& path) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The match is exact and minds the case: "page.HTML" finds nothing, and the empty answer makes
  // read_site leave the file out.
  const std::string extension = path.extension().string();
  for (const auto& [known, type] : types)
    if (extension == known) return type;
  return {};
}

// The page's index with the mark that tells its scripts they are served by
// the shared experiment, first in its head.
std::string marked_index(std::string html) {
  static constexpr std::string_view mark =
      "\n<meta name=\"mind-nudge-experiment\" content=\"shared\">";
  // The 6 is the length of "<head>". An index without that exact tag gets the mark at its very
  // beginning.
  const size_t head = html.find("<head>");
  html.insert(head == std::string::npos ? 0 : head + 6, mark);
  return html;
}

bool hidden(const std::filesystem::path& relative) {
  // One dotted folder on the way hides what lies below it, as in "a/.cache/b.js". The path is
  // relative so that a dot in the folder's own location does not count.
  for (const std::filesystem::path& part : relative)
    if (part.string().starts_with(".")) return true;
  return false;
}

}  // namespace

SiteRead read_site(const std::string& folder) {
  SiteRead read;
  read.site.folder = folder;
  std::error_code error;
  std::filesystem::recursive_directory_iterator walk(folder, error);
  if (error) {
    read.error = "cannot read the page's folder " + folder + ": " + error.message();
    return read;
  }
  uintmax_t total = 0;
  for (const std::filesystem::directory_entry& entry : walk) {
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder, error);
    // is_regular_file follows a link to its target, so links need the second test to be left out.
    if (error || hidden(relative) || !entry.is_regular_file(error) || entry.is_symlink(error))
      continue;
    const std::string_view type = content_type_of(entry.path());
    if (type.empty()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) {
      read.error = "cannot read " + entry.path().string();
      return read;
    }
    total += bytes.str().size();
    // Exactly 64 MB still passes. The site is incomplete on this return, so a caller has to look
    // at the error first.
    if (total > most_site_bytes) {
      read.error = "the page's folder " + folder + " holds more than 64 MB";
      return read;
    }
    const std::string path = "/" + relative.generic_string();
    SiteFile site_file{std::string(type),
                       path == "/index.html" ? marked_index(bytes.str()) : bytes.str(), ""};
    // Hashed after the mark is put in, so the tag belongs to the bytes that are served.
    site_file.etag = "\"" + sha256_hex(site_file.bytes).substr(0, 16) + "\"";
    read.site.files.emplace(path, std::move(site_file));
  }
  return read;
}

// The pointer leads into the site's own map and lasts only as long as that entry does.
const SiteFile* site_file(const Site& site, std::string_view path) {
  if (path == "/") path = "/index.html";
  const auto found = site.files.find(path);
  return found == site.files.end() ? nullptr : &found->second;
}

}  // namespace server
