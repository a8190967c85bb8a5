#!/usr/bin/env bash
# Several application servers on one PostgreSQL database: starts PostgreSQL (a throwaway
# cluster, unless --pg URI or KTR_PG names an existing database), three servers on it over
# loopback and, given a display, two desktop screens on different servers. Headless, it plays
# two scripts on two servers at the same moment, each storing a commission table whose period
# overlaps the other's, and shows that exactly one was stored and the other refused.
# Everything started here is stopped at the end, also on a failure or Ctrl+C.
#
#   scripts/cluster.sh [--desktop | --headless] [--pg postgresql://USER:PASSWORD@HOST:PORT/DB]
set -euo pipefail
desktop=""
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then desktop=1; fi
pg_uri=${KTR_PG:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop) desktop=1 ;;
    --headless) desktop="" ;;
    --pg) pg_uri=${2:?--pg needs a postgresql:// URI}; shift ;;
    --pg=*) pg_uri=${1#--pg=} ;;
    *) echo "usage: cluster.sh [--desktop | --headless] [--pg postgresql://USER:PASSWORD@HOST:PORT/DB]" >&2; exit 2 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/server_port.sh"
build=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >/dev/null

work=$(mktemp -d /tmp/ktr52300_cluster.XXXXXX)
pg_dir=""
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$pg_dir" ] && "$root/scripts/pg_cluster.sh" stop "$pg_dir"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "$pg_uri" ]; then
  pg_dir=$(mktemp -d /tmp/ktr52300_clusterpg.XXXXXX)
  pg_uri=$("$root/scripts/pg_cluster.sh" start "$pg_dir")
  echo "PostgreSQL (throwaway, stopped at the end): $pg_uri"
else
  echo "PostgreSQL: $(sed -E 's#(://[^:/@]*):[^@]*@#\1:***@#' <<<"$pg_uri")"
fi
server=("$build/bin/ktr52300-server" --db "$pg_uri")

# Two demonstration editors of branch 0001, one for each screen, with a new password each run
# (handed to the hosts in the environment, never on a command line).
KTR52300_PASSWORD=$(head -c 18 /dev/urandom | base64)
export KTR52300_PASSWORD
for user in demo1 demo2; do
  if "${server[@]}" user list | grep -q "^$user "; then
    "${server[@]}" user passwd "$user" <<<"$KTR52300_PASSWORD"
  else
    "${server[@]}" user add "$user" --role editor --branch 0001 <<<"$KTR52300_PASSWORD"
  fi
done

# One after another, so that only the first creates the tables (and the demonstration data,
# when the database has none).
ports=()
for n in 1 2 3; do
  "${server[@]}" --listen 127.0.0.1:0 $([ "$n" = 1 ] && echo --demo) >"$work/server$n.out" 2>"$work/server$n.log" &
  pids+=($!)
  port=$(server_port "$work/server$n.out" "$work/server$n.log" "${pids[-1]}")
  ports+=("$port")
  echo "application server $n on 127.0.0.1:$port"
done

# The hosts' local database: the event-type catalogue.
sqlite3 "$work/local.db" <"$root/scripts/demo-catalogue.sql"

if [ -n "$desktop" ]; then
  if [ ! -x "$build/bin/backoffice" ]; then
    echo "backoffice was not built (is qt6-base-dev installed? see scripts/setup.sh)" >&2
    exit 1
  fi
  echo "two screens: demo1 on server 1, demo2 on server 2; close both to stop everything"
  hosts=()
  for n in 1 2; do
    "$build/bin/backoffice" --server "127.0.0.1:${ports[n - 1]}" --user "demo$n" --local-db "$work/local.db" --open &
    pids+=($!)
    hosts+=($!)
  done
  for pid in "${hosts[@]}"; do wait "$pid" || true; done
  exit 0
fi

play() {  # server number, user, script text
  "$build/bin/backoffice-script" --server "127.0.0.1:${ports[$1 - 1]}" --user "$2" --local-db "$work/local.db" <<<"$3"
}
fail() {
  echo "$1" >&2
  for n in 1 2 3; do echo "--- server $n's log" >&2; cat "$work/server$n.log" >&2; done
  exit 1
}
# The rows of this run's tables, as server 3 sees them.
stored() {
  play 3 demo1 $'open\nshow cdsComissao\nclose' | grep -F "DSCOMISSAOOREV=Tabela $year (" || true
}
# Plays SCRIPT1 on server 1 as demo1 and SCRIPT2 on server 2 as demo2, both at once. Prints what
# each screen showed; the output of screen N is left in $work/race.N.
race() {
  play 1 demo1 "$1" >"$work/race.1" 2>&1 &
  pids+=($!)
  local one=$!
  play 2 demo2 "$2" >"$work/race.2" 2>&1 &
  pids+=($!)
  local two=$!
  wait "$one" || true
  wait "$two" || true
  for n in 1 2; do
    if [ -s "$work/race.$n" ]; then sed "s/^/  screen on server $n: /" "$work/race.$n"
    else echo "  screen on server $n: (nothing shown: stored)"; fi
  done
}
# Exactly one of the two screens showed TEXT; says whether the store refused it (its server's
# log has the refusal) or the screen's own check did.
refused_once() {
  local n count=0 who=""
  for n in 1 2; do
    if grep -qF "$1" "$work/race.$n"; then
      count=$((count + 1))
      if grep -qF "refused in" "$work/server$n.log" && grep -F "refused in" "$work/server$n.log" | grep -qF "$1"; then
        who="the store, through server $n"
      else
        who="the screen's own check on server $n (it reads the list again as it posts, and the other table was stored by then)"
      fi
    fi
  done
  [ "$count" = 1 ] || fail "expected one screen to show \"$1\"; $count did"
  echo "Refused by $who: \"$1\""
}

# A year after every table stored, so that the new tables meet nothing but each other.
year=$(play 1 demo1 $'open\nshow cdsComissao\nclose' |
  sed -n 's/.*DTVALIDADEFIN=\([0-9]\{4\}\).*/\1/p' | sort -n | tail -1)
year=$(( ${year:-2026} + 1 ))
next=$((year + 1))

echo
# Each screen waits three seconds before it posts, so that both have opened before either posts.
echo "1. Two tables whose periods overlap, posted at the same moment on two servers:"
echo "   demo1 on server 1: \"Tabela $year (servidor 1)\", 01/01/$year to 31/12/$year;"
echo "   demo2 on server 2: \"Tabela $year (servidor 2)\", 01/07/$year to 30/06/$next."
new_table() {  # description, start ddmmyyyy, end ddmmyyyy
  printf 'open\nclick sbtIncluir\ntype dbgPadrao %s\nkey dbgPadrao Tab\ntype dbgPadrao %s\nkey dbgPadrao Tab\ntype dbgPadrao %s\nwait 3\nclick sbtConfirmar\n' "$1" "$2" "$3"
}
race "$(new_table "Tabela $year (servidor 1)" "0101$year" "3112$year")" \
     "$(new_table "Tabela $year (servidor 2)" "0107$year" "3006$next")"
rows=$(stored)
echo "Stored, as server 3 sees it:"
printf '%s\n' "$rows" | sed 's/^ */  /'
[ "$(printf '%s' "$rows" | grep -c .)" = 1 ] || fail "expected exactly one of the two tables stored"
refused_once "Intervalo de data está contido parcial ou totalmente em outra já cadastrada."

# The row the stored table stands on in the list.
row=$(printf '%s' "$rows" | sed -n 's/^ *\[\([0-9]*\)\].*/\1/p')
echo
echo "2. Both screens rename that table at the same moment, each from the row it read:"
rename() {  # new description
  printf 'open\nrow dbgPadrao %s\nclick sbtAlterar\ntype dbgPadrao %s\nwait 3\nclick sbtConfirmar\n' "$row" "$1"
}
race "$(rename "Tabela $year (alterada no 1)")" "$(rename "Tabela $year (alterada no 2)")"
rows=$(stored)
echo "Stored, as server 3 sees it:"
printf '%s\n' "$rows" | sed 's/^ */  /'
[ "$(printf '%s' "$rows" | grep -c "alterada no")" = 1 ] || fail "expected exactly one of the two names stored"
refused_once "O registro foi alterado por outro usuário desde a última leitura. Atualize os dados e tente novamente."
