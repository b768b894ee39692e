/*
 * Finds, makes and checks the default record file's directories through the platform layer,
 * handing its errors on unchanged; only the file name is set here.
 */
#include "services/record/record_place.h"

#include "platform/files.h"

namespace record {

PlaceFound default_record_file() {
  const platform::PlaceFound place = platform::state_file("record.csv");
  return {place.path, place.error};
}

std::string make_record_directories(const std::string& file) {
  return platform::make_directories_for(file);
}

std::string unsafe_directories(const std::string& file) {
  return platform::unsafe_directories(file);
}

}  // namespace record
