#pragma once
// The edge between the layer's C++ and its C callers, which no exception may cross: an entry point that can
// throw (memory running out, mostly) runs its body through `guarded`, which turns any exception into the
// call's failure value.

namespace rumo::crumo {

template <class R, class F> R guarded(R failure, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace rumo::crumo
