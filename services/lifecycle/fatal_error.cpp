// The fatal report that stops.h declares for every service.

#include <cstdio>
#include <string>

#include "services/lifecycle/finish.h"
#include "services/lifecycle/line_labels.h"
#include "services/lifecycle/standard_output.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"

namespace stops {
namespace {

// The module name shown in every full report.
constexpr const char* module_name = "MIND-N~2";

std::string place_text() {
  const uint16_t site = lifecycle::code_site();
  std::string place = " in ";
  if (const uint16_t line = lifecycle::line_number_at(site); line != 0)
    place += "line " + std::to_string(line) + " of ";
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", lifecycle::game_code_segment, site);
  place += std::string("module ") + module_name + " at address " + address;
  return place;
}

// Codes from 0x200 up are the system's own failures, whose reports name no
// place in the program.
bool is_system_failure(ErrorCode code) {
  return static_cast<uint16_t>(code) >= 0x200;
}

}  // namespace

void raise_fatal_error(ErrorCode code) {
  using lifecycle::FinishKind;
  lifecycle::write_output_line_end();
  lifecycle::write_output(error_text(code));
  const bool system_failure = is_system_failure(code);
  if (!system_failure) lifecycle::write_output(place_text());
  lifecycle::write_output_line_end();
  screen::picture_changed();
  lifecycle::finish_program(system_failure ? FinishKind::system_failure : FinishKind::report);
}

}  // namespace stops
