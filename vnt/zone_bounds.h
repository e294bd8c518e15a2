// Bounds on a calendar's own time zones (VTIMEZONE), set before libical is
// asked to expand one. libical works out every change of a zone from the
// start of each of its rules up to the year a time asks for, keeping them
// all: a rule of every second from the year 1 in a file of 300 bytes would
// run for ever and fill the memory. So each rule is counted first, within
// a bound: one that recurs more often than daily is refused, and one that
// takes too many steps from its start is started later (by whole periods,
// so that its dates stay) or, where its count of dates forbids that,
// refused; each with a warning.
#pragma once

#include <libical/ical.h>

#include <string>
#include <vector>

namespace vnt {

// The most dates a zone's rule may give from its start to the end of the
// years asked for. The rules of real zones give one or two a year.
constexpr long kZoneRuleSteps = 10000;

// Bounds the rules of every VTIMEZONE of `calendar` for times up to the end
// of `last_year`; each rule refused or moved adds a warning.
void bound_zones(icalcomponent* calendar, int first_year, int last_year, std::vector<std::string>& warnings);

}  // namespace vnt
