/*
 * Turns atom names into ids, answering from a map once a lookup has succeeded. Both public
 * functions go through intern and share its one static cache, which starts afresh when Qt's
 * connection pointer is not the one it was filled from.
 */
#include "RumoUI/X11/Atoms.h"

#include "RumoUI/X11/Xcb.h"

#include <map>
#include <string>

namespace rumo::x11 {
namespace {

struct AtomCache {
    xcb_connection_t* connection = nullptr;
    // std::less<> lets find take the string_view itself, without building a std::string for each
    // lookup.
    std::map<std::string, xcb_atom_t, std::less<>> atoms;
};

xcb_atom_t intern(std::string_view name, bool onlyIfExists) {
    xcb_connection_t* c = connection();
    if (!c) {
        return noAtom;
    }
    static AtomCache cache;
    if (cache.connection != c) {
        cache = {c, {}}; // another server may number its atoms otherwise
    }
    if (const auto known = cache.atoms.find(name); known != cache.atoms.end()) {
        return known->second;
    }
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    const xcb_atom_t found = reply ? reply->atom : noAtom;
    // A name the server doesn't know, or a failed reply, is not kept, so the next call asks again.
    if (found != noAtom) {
        cache.atoms.emplace(name, found);
    }
    return found;
}

} // namespace

std::uint32_t atom(std::string_view name) {
    return intern(name, false);
}

std::uint32_t existingAtom(std::string_view name) {
    return intern(name, true);
}

} // namespace rumo::x11
