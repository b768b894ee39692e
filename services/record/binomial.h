#pragma once
// Boost.Math's binomial distribution, without the standard streams: its root
// finding includes <iostream> for tracing that this program never turns on
// (BOOST_MATH_INSTRUMENT), and with GCC's library every file that includes
// <iostream> sets up the standard streams at start, which links their
// locale code into every program with the statistics (about 700 KB of the
// Windows program). The header's include guard is set while Boost's headers
// are read, so that it is skipped, and cleared after.

#include <version>  // names the standard library

#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
#define MIND_NUDGE_IOSTREAM_SKIPPED
#endif

#include <boost/math/distributions/binomial.hpp>

#ifdef MIND_NUDGE_IOSTREAM_SKIPPED
#undef _GLIBCXX_IOSTREAM
#undef MIND_NUDGE_IOSTREAM_SKIPPED
#endif
