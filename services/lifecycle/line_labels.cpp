/*
 * Keeps the running code position and turns positions into line numbers through a label table.
 */
#include "services/lifecycle/line_labels.h"

#include "services/lifecycle/lifecycle.h"

namespace lifecycle {
namespace {

// A view only: the table's owner must keep it alive.
std::span<const LineLabel> the_labels;

}  // namespace

uint16_t current_code_site = 0;

void set_line_labels(std::span<const LineLabel> labels) {
  the_labels = labels;
}

uint16_t code_site() {
  return current_code_site;
}

uint16_t line_number_at(uint16_t site) {
  uint16_t line = 0;
  uint16_t best_start = 0;
  bool found = false;
  for (const LineLabel& label : the_labels) {
    // A return point equal to a start belongs to the line before: of starts 10 and 20, site 20
    // picks 10.
    if (label.start >= site) continue;
    if (!found || label.start > best_start || (label.start == best_start && label.line > line)) {
      best_start = label.start;
      line = label.line;
      found = true;
    }
  }
  return line;
}

}  // namespace lifecycle
