#pragma once
// Whether the app's cursors show while another application is active (the panel's resize cursors).

namespace rumo {

struct Pointer {
    // True when the window system took the setting. Called on the main thread.
    static bool setCursorInBackground(bool on);
};

} // namespace rumo
