#include "RumoCore/Config/Config.h"

namespace rumo {

// Each key begins its own line after two blanks, with its whole value and a comma, so a single key can be
// rewritten in place without touching the comments.
const std::string_view Config::templateText =
    R"file(// rumo settings. Changes apply as soon as the file is saved.
{
  // Modules to show, top to bottom: "cpu", "memory", "network", "processes".
  modules: ["cpu", "memory", "network", "processes"],

  // Readings to leave out: "gpu" (the GPU's ring and its figures), "power" (the whole machine's watts).
  hidden: [],

  // Colors: "sea", "graphite", or "warm".
  palette: "sea",

  // Language of the labels: "auto" follows the system, or "zh" / "en".
  language: "auto",

  // Seconds between updates (0.5 to 10).
  interval: 1,

  // Columns glide to each new value instead of jumping. The system draws the glide, so
  // it costs rumo itself nothing. Always off in Low Power Mode and when macOS
  // "Reduce motion" is on.
  motion: true,

  // Most process rows a large window may show (3 to 24).
  maxProcesses: 24,

  // What the process list is ranked by: "cpu" or "memory". The two badges above
  // the list in a large window switch it.
  processSort: "cpu",

  // Keep the panel above other windows (the pin button does the same).
  floating: false,

  // Show readings in the menu bar; click them to show or hide the panel.
  menuBar: true,

  // Which readings, one to three: "cpu", "memory", "gpu", "download", "upload",
  // "power". They do not have to be ones the panel shows.
  menuBarShows: ["cpu"],

  // Near the panel's edges and corners the pointer turns into the resize cursor,
  // and a press there resizes the panel.
  resizeEdges: true,

  // New versions: "install" looks once a day and installs what it finds, "check"
  // only offers it in the right-click menu, "off" never goes online.
  updates: "install",
}
)file";

} // namespace rumo
