#!/usr/bin/env bash
# Installs what is needed, builds, creates the embedded database with demo data
# on the first run (asks for the new ADMIN password), and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${ZV_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel
bin="$build/bin"
if [ ! -f "$bin/Data/Proc.Mdb" ] && ! grep -qi '^DRIVER={PostgreSQL}' "$bin/zaveduve.ini" 2>/dev/null; then
  echo "Első indítás: a bemutató adatbázis létrehozása ($bin/Data)."
  "$bin/zaveduve-admin" --ini "$bin/zaveduve.ini" create --demo
fi
exec "$bin/zaveduve" "$@"
