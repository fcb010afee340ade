#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Arguments go to the game (try --help).
# The game runs in the directory the command was started from, so relative paths (--screenshot, --data-dir)
# are taken from there.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$repo" && scripts/install-deps.sh && cmake --preset release >/dev/null &&
  cmake --build --preset release -j "$(nproc)" --target stuntlane)
exec "$repo/build/release/app/stuntlane" "$@"
