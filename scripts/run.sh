#!/usr/bin/env bash
# Builds Vellix (installing what is missing) and starts it. A second run reuses the build and
# only compiles what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
source scripts/lib/build_dir.sh
build_release vellix vellix-term
exec "$release_dir/src/vellix" "$@"
