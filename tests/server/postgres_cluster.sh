#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server's tests, from Debian's
# postgresql: made with initdb in a temporary directory, run by an
# unprivileged user (PostgreSQL refuses to run as root: as root the cluster is
# the postgres user's), listening on 127.0.0.1 only, at a free port.
#
#   postgres_cluster.sh start DIR    makes and starts one; DIR/url is its URL
#   postgres_cluster.sh restart DIR  stops it and starts it again, same port
#   postgres_cluster.sh stop DIR     stops it and removes it
set -euo pipefail

action=${1:?start, restart or stop}
state=${2:?the folder that keeps the cluster and its URL}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

# Runs a PostgreSQL command as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start_cluster() {
  local cluster=$1 port=$2
  as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$cluster -c max_connections=300" \
    start >/dev/null
}

case $action in
start)
  mkdir -p "$state"
  if [ -f "$state/cluster" ]; then "$0" stop "$state"; fi
  cluster=$(mktemp -d /tmp/mind-nudge-postgres.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$cluster"; fi
  as_owner "$bin/initdb" -D "$cluster/data" --auth=trust --username=postgres --encoding=UTF8 \
    --no-sync >"$cluster/initdb.log"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  start_cluster "$cluster" "$port"
  as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres mind_nudge
  echo "$cluster" >"$state/cluster"
  echo "$port" >"$state/port"
  echo "postgresql://postgres@127.0.0.1:$port/mind_nudge" >"$state/url"
  echo "PostgreSQL at $(cat "$state/url") in $cluster"
  ;;
restart)
  cluster=$(cat "$state/cluster")
  as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null
  start_cluster "$cluster" "$(cat "$state/port")"
  ;;
stop)
  if [ -f "$state/cluster" ]; then
    cluster=$(cat "$state/cluster")
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
    rm -f "$state/cluster" "$state/port" "$state/url"
  fi
  ;;
*)
  echo "postgres_cluster.sh: start, restart or stop, not $action" >&2
  exit 2
  ;;
esac
