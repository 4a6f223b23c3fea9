#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on both database engines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ZV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel
# shellcheck source=pg-test-cluster.sh
source "$root/scripts/pg-test-cluster.sh"
pg_test_cluster_start
trap pg_test_cluster_stop EXIT
export ZV_REQUIRE_PG=1 QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
