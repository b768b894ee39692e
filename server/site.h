#pragma once
// The game's page as the server serves it at /: every file of the page's
// folder, read into memory when the server starts, so that a request names
// only files that were there and never reaches the file system. Its
// index.html carries a mark, <meta name="mind-nudge-experiment">, that tells
// its scripts they play in the shared experiment.

#include <map>
#include <string>
#include <string_view>

namespace server {

struct SiteFile {
  std::string content_type;
  std::string bytes;
  std::string etag;  // "\"<16 hexadecimal digits of its SHA-256>\""
};

struct Site {
  std::string folder;                                  // where it was read from; empty for none
  std::map<std::string, SiteFile, std::less<>> files;  // by path: "/index.html", "/page.js"
};

struct SiteRead {
  Site site;
  std::string error;  // why the folder could not be read; empty when read
};

// Reads the files of `folder` and its subfolders whose types a page uses
// (.html, .js, .css, .wasm, .json, .webmanifest, .png, .svg, .ico, .txt),
// skipping hidden names and anything that is not a regular file.
SiteRead read_site(const std::string& folder);

// The file a request's path names ("/" and "/index.html" alike), or null.
const SiteFile* site_file(const Site& site, std::string_view path);

}  // namespace server
