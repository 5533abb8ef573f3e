/*
 * Passes the setting on as 1 or 0; a zero result means success.
 */
#include "RumoSensors/Pointer/Pointer.h"

#include "CRumoSys.h"

namespace rumo {

bool Pointer::setCursorInBackground(bool on) {
    return rumo_cursor_in_background(on ? 1 : 0) == 0;
}

} // namespace rumo
