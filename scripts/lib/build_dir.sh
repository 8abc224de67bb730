# The release build that scripts/run.sh and scripts/screenshot.sh share: configured once, then
# only brought up to date (Ninja re-runs CMake by itself when a CMakeLists.txt changed).
# Source it, then call: build_release TARGET...

# One compile per core, but no more than the memory holds: a translation unit that includes Qt
# takes up to about 1.5 GiB. VELLIX_JOBS sets the count by hand.
build_jobs()
{
  if [[ -n ${VELLIX_JOBS:-} ]]; then
    echo "$VELLIX_JOBS"
    return
  fi
  local cores kib
  cores=$(nproc 2>/dev/null || echo 1)
  kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  local by_memory=$(( ${kib:-0} / (1536 * 1024) ))
  ((by_memory < 1)) && by_memory=1
  echo $(( cores < by_memory ? cores : by_memory ))
}

release_dir=build/release

build_release()
{
  # A directory configured before is reused as it is, with its own settings; a half-made one
  # (no build.ninja) is configured again.
  if [[ ! -f $release_dir/CMakeCache.txt || ! -f $release_dir/build.ninja ]]; then
    cmake -S . -B "$release_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLIX_TESTS=OFF >/dev/null
  fi
  cmake --build "$release_dir" -j "$(build_jobs)" --target "$@"
}
