#pragma once
// Putting a new bundle where the running one is, in one step: renameat2(RENAME_EXCHANGE) swaps the two
// folders atomically, so the old copy ends up where the new one was. Where the file system refuses the
// exchange, two renames do the same, rolled back if the second fails. `undoSwap` puts the old copy back.

#include <filesystem>
#include <optional>
#include <string>

namespace rumo::app {

struct BundleSwap {
    BundleSwap(std::filesystem::path installedBundle, std::filesystem::path freshBundle,
               std::filesystem::path sparePath, bool exchange = true)
        : installed(std::move(installedBundle))
        , fresh(std::move(freshBundle))
        , spare(std::move(sparePath))
        , allowExchange(exchange) {}

    std::filesystem::path installed; // where the running bundle is, and the new one goes
    std::filesystem::path fresh;     // the new bundle, beside `spare` in a folder of our own
    std::filesystem::path spare;     // a free path for the two-rename way
    bool allowExchange = true;       // false tries the two renames straight away (tests)

    // The platform's words when it failed; the installed bundle is then where it was.
    std::optional<std::string> swap();
    std::optional<std::string> undoSwap();

    // After a swap: where the old copy lies now (`fresh` or `spare`).
    const std::filesystem::path& old() const { return exchanged_ ? fresh : spare; }

private:
    bool exchanged_ = false;
};

} // namespace rumo::app
