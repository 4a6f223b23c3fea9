#!/usr/bin/env bash
# Throwaway PostgreSQL cluster for the tests, on 127.0.0.1 with password logins.
#   source scripts/pg-test-cluster.sh start   -> exports ZV_PG_HOST/PORT/USER/PASSWORD
#   pg_test_cluster_stop
pg_test_cluster_start() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "PostgreSQL server binaries not found" >&2; return 1
  fi
  ZV_PG_DIR=$(mktemp -d /tmp/zv-pg.XXXXXX)
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$ZV_PG_DIR"
    run=(runuser -u postgres --)
  fi
  head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$ZV_PG_DIR/pw"
  chmod 600 "$ZV_PG_DIR/pw"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$ZV_PG_DIR/pw"
  "${run[@]}" "$bindir/initdb" -D "$ZV_PG_DIR/data" -U zvsuper --pwfile="$ZV_PG_DIR/pw" \
      -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$ZV_PG_DIR/initdb.log" 2>&1 \
    || { cat "$ZV_PG_DIR/initdb.log" >&2; return 1; }
  local port tries=0
  while :; do
    port=$(( 20000 + RANDOM % 30000 ))
    if "${run[@]}" "$bindir/pg_ctl" -D "$ZV_PG_DIR/data" -l "$ZV_PG_DIR/server.log" -w -t 60 \
         -o "-p $port -k $ZV_PG_DIR -c listen_addresses=127.0.0.1 -c max_connections=200 -c fsync=off" start >/dev/null; then
      break
    fi
    tries=$((tries + 1))
    if [ $tries -ge 5 ]; then cat "$ZV_PG_DIR/server.log" >&2; return 1; fi
  done
  export ZV_PG_BINDIR="$bindir" ZV_PG_DIR ZV_PG_HOST=127.0.0.1 ZV_PG_PORT=$port ZV_PG_USER=zvsuper
  ZV_PG_PASSWORD=$(cat "$ZV_PG_DIR/pw")
  export ZV_PG_PASSWORD
  echo "PostgreSQL test cluster on 127.0.0.1:$port"
}

pg_test_cluster_stop() {
  [ -n "${ZV_PG_DIR:-}" ] || return 0
  local run=()
  [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
  "${run[@]}" "$ZV_PG_BINDIR/pg_ctl" -D "$ZV_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$ZV_PG_DIR"
  unset ZV_PG_DIR
}

if [ "${1:-}" = start ]; then pg_test_cluster_start; fi
