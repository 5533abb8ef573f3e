#pragma once
// The control pop-up and process ending arrive with their own work; until then these hold the delegate's
// fields, and the canvas's pin, sort and context-menu callbacks do the little the panel needs without them.

namespace rumo::app {

// The control pop-up; the delegate makes it on first use.
class ControlPanel {};

// Confirms and ends processes.
class ProcessEnding {};

} // namespace rumo::app
