# Shared by scripts/install and scripts/package: building the programs a bundle holds and laying out
# Rumo.app. Sourced, not run.

# The programs inside Rumo.app, all from one build folder.
bundle_programs=(rumo rumo-helper rumo-codesign)

# fail MESSAGE: says why and stops.
fail() {
  echo "${script_name}: $1" >&2
  exit 1
}

# from_caller PATH: PATH as the caller meant it, the scripts having moved to the repository's top folder
# (needs `caller`, the folder they were started from).
from_caller() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s/%s\n' "$caller" "$1" ;;
  esac
}

# require_app: the app's own executable must exist as a target before a bundle can be made.
require_app() {
  if [ ! -f Sources/rumo/CMakeLists.txt ]; then
    fail "the rumo executable is not part of this source tree yet (Sources/rumo is missing), so there is no app to put in Rumo.app; nothing was built or installed"
  fi
}

# build_programs BUILD_DIR MAKER_KEY [EXTRA CMAKE ARGUMENTS...]: a release build of the bundle's programs
# and the icon tool, pinning MAKER_KEY (empty: none).
build_programs() {
  local dir=$1 key=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUMO_TESTS=OFF -DRUMO_BENCHMARKS=OFF \
    -DRUMO_SANITIZE=OFF -DRUMO_MAKER_KEY="$key" "$@" >/dev/null
  if ! cmake --build "$dir" --target help | grep -q '^rumo:'; then
    fail "the build has no rumo target, so there is no app to put in Rumo.app"
  fi
  cmake --build "$dir" --target "${bundle_programs[@]}" rumo-icon -j "$(nproc)"
}

# project_version BUILD_DIR: the version CMake's project() names, with at least three parts.
project_version() {
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
  [ -n "$version" ] || fail "no project version in $1/CMakeCache.txt"
  while [ "$(printf '%s' "$version" | tr -cd . | wc -c)" -lt 2 ]; do version="$version.0"; done
  printf '%s\n' "$version"
}

# xml_text TEXT: TEXT with the characters XML reserves escaped.
xml_text() {
  printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'
}

# assemble_bundle BUILD_DIR BUNDLE: lays out BUNDLE (which must not exist) from the build.
assemble_bundle() {
  local dir=$1 bundle=$2 version
  version=$(project_version "$dir")
  mkdir -p "$bundle/Contents/Linux" "$bundle/Contents/Resources"
  cat >"$bundle/Contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key>
  <string>dev.rumo.app</string>
  <key>CFBundleName</key>
  <string>Rumo</string>
  <key>CFBundleExecutable</key>
  <string>rumo</string>
  <key>CFBundleShortVersionString</key>
  <string>$(xml_text "$version")</string>
</dict>
</plist>
PLIST
  local program
  for program in "${bundle_programs[@]}"; do
    local built="$dir/Sources/$program/$program"
    [ -x "$built" ] || fail "the build made no $program"
    install -m 0755 "$built" "$bundle/Contents/Linux/$program"
  done
  "$dir/Sources/rumo-icon/rumo-icon" 512 "$bundle/Contents/Resources/rumo.png"
  # Modes are part of the signature: make them the same whatever the umask.
  chmod -R u=rwX,go=rX "$bundle"
}

# sign_bundle BUNDLE KEYFILE: seals BUNDLE with its own rumo-codesign.
sign_bundle() {
  "$1/Contents/Linux/rumo-codesign" --sign --key "$2" "$1" >/dev/null || fail "could not sign $1"
  "$1/Contents/Linux/rumo-codesign" --verify --deep --strict "$1" >/dev/null || fail "$1 does not verify"
}

# public_key_line KEYFILE: the base64 line of the key's public half, as RUMO_MAKER_KEY takes it.
public_key_line() {
  openssl pkey -in "$1" -pubout 2>/dev/null | sed -n 2p
}
