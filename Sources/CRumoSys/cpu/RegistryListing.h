#pragma once
// Device-tree listings of the diagnostic reports, shared by the CPU and GPU reports.

#include "Platform/Registry/Registry.h"
#include "Platform/ReportWriter/ReportWriter.h"

namespace rumo::crumo {

// Every device-tree node with properties whose names begin with `prefix`: the first 8 nodes written with
// their matching properties (at most 48 each, in numeric name order), the rest counted. Returns the number of
// nodes written.
int describe_properties(sys::ReportWriter& report, const sys::Registry& registry, const char* prefix);
// The entry's property names (at most 160), with the length of each byte string.
void describe_names(sys::ReportWriter& report, const sys::Registry& registry, sys::Registry::Entry entry);
// Orders names as a person would: runs of digits by their value, so voltage-states10 follows voltage-states9.
int numeric_compare(const char* a, const char* b);

} // namespace rumo::crumo
