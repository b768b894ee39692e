#pragma once
// Boost.Beast and Asio as Debian 12's Boost 1.74 has them: its Asio uses
// std::exchange without including <utility>, which must come first.

// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
// clang-format on
