#pragma once
// A registry read from a directory tree, so a test can write a node's exact bytes. The directory is the
// device-tree root; each subdirectory is a child node (in name order) and each regular file a byte-string
// property holding the file's raw bytes. Dot files are special:
//   .name        the node's name (else the directory's name), trailing newline dropped
//   .class       its class; a node with a class is also a service, placed in the IOService plane under its
//                nearest ancestor that is one (else under the plane's root). More lines: superclasses
//   .properties  typed values, one per line: "<integer|real|text|bool> <name> = <value>"; a name with '/'
//                sets a member of a dictionary property ("text a/b = x" makes a dictionary a holding b)

#include "Platform/Registry/Registry.h"
#include "Platform/Root.h"

#include <string_view>

namespace rumo::sys {

// Adds the tree below `directory` of `root` to `registry`: its top under the root entry in both planes.
void loadRegistryDirectory(Registry& registry, const Root& root, std::string_view directory);

} // namespace rumo::sys
