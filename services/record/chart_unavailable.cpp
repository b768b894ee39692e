// The chart where no drawing library is built in (the Windows program): the
// summary is printed, and the chart is refused with the reason.
#include "services/record/chart.h"

namespace record {

std::string write_chart(const RecordTally&, const std::string&) {
  return "this build of the program draws no charts (the Linux build does)";
}

}  // namespace record
