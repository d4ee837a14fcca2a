#!/usr/bin/env bash
# The board's end-to-end suite, run on SQLite and on a real PostgreSQL (initdb into a scratch
# folder, a server on a local socket): real plays uploaded and ranked, the hostile uploads, kill -9
# of the board and of a verifier mid-verification, a bounded load with its figures, and with
# PostgreSQL two boards sharing one queue; and the browser build's files served under /play/. Loopback only; everything it starts it stops.
#
#   scripts/board-test.sh [--build DIR] [--stores "sqlite postgres"] [--load UPLOADS CLIENTS]
#
# The default load (100 uploads from 16 clients) keeps the run to a few minutes;
# `--load 500 32` is the heavier one. Ports: ZENTRIGON_BOARD_PORT and the seven after it (by
# default a free block above 20000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
stores="sqlite postgres"
load_count=100
load_clients=16
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --stores) stores="$2"; shift 2 ;;
    --load) load_count="$2"; load_clients="$3"; shift 3 ;;
    *) echo "usage: $0 [--build DIR] [--stores \"sqlite postgres\"] [--load UPLOADS CLIENTS]" >&2; exit 2 ;;
  esac
done
board="$build/zentrigon-board"
runner="$build/zentrigon-run"
loader="$build/zentrigon-board-load"
for exe in "$board" "$runner" "$loader"; do
  [ -x "$exe" ] || { echo "board-test: $exe is missing (build with -DZENTRIGON_BOARD=ON)" >&2; exit 2; }
done
# Eight free ports: ZENTRIGON_BOARD_PORT's, or a block nothing answers on (several test runs may
# share a machine).
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
block_free() { for i in 0 1 2 3 4 5 6 7; do port_free $(($1 + i)) || return 1; done; }
if [ -n "${ZENTRIGON_BOARD_PORT:-}" ]; then
  port0=$ZENTRIGON_BOARD_PORT
else
  port0=$((20000 + ($$ % 2000) * 8))
  while ! block_free "$port0"; do port0=$((20000 + (RANDOM % 2000) * 8)); done
fi
scratch=$(mktemp -d /tmp/zentrigon-board-test.XXXXXX)
pids=()
pg_data=""
passed=0
failed=0

cleanup() {
  for p in "${pids[@]:-}"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  if [ -n "$pg_data" ]; then pg_as "$pg_ctl" -D "$pg_data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

check() {   # check NAME CONDITION-RESULT(0/1) DETAIL
  if [ "$2" = 0 ]; then passed=$((passed + 1)); printf '  ok    %s\n' "$1"
  else failed=$((failed + 1)); printf '  FAIL  %s  (%s)\n' "$1" "$3"; fi
}
field() { { grep -o "\"$1\":\"\?[^,\"}]*" <<<"$2" || true; } | head -1 | sed 's/.*:"\?//'; }

# ---- the plays ---------------------------------------------------------------------------
plays="$scratch/plays"
mkdir -p "$plays"
"$runner" --difficulty 1 --input auto --no-draw --record "$plays/normal.dat" >/dev/null
"$runner" --difficulty 2 --input auto --no-draw --record "$plays/hard.dat" >/dev/null
"$runner" --difficulty 1 --input fire --no-draw --record "$plays/fire.dat" >/dev/null
expected_normal=$("$runner" --verify "$plays/normal.dat" | grep -o '"score":[0-9]*' | cut -d: -f2)
expected_fire=$("$runner" --verify "$plays/fire.dat" | grep -o '"score":[0-9]*' | cut -d: -f2)

# Hostile copies: a file pair per row.
hostile="$scratch/hostile"
mkdir -p "$hostile"
pair() { cp "$2" "$hostile/$1.dat"; cp "$3" "$hostile/$1.dat.sum"; }
head -c 216000 /dev/urandom >"$hostile/noise.dat"; cp "$plays/normal.dat.sum" "$hostile/noise.dat.sum"
"$loader" --variant "$hostile/noise.dat" "$hostile/garbage.dat" 0   # random input, a sum naming it
head -c 1000 "$plays/normal.dat" >"$hostile/short.dat"; cp "$plays/normal.dat.sum" "$hostile/short.dat.sum"
head -c 400000 /dev/urandom >"$hostile/oversize.dat"; cp "$plays/normal.dat.sum" "$hostile/oversize.dat.sum"
pair badsum "$plays/normal.dat" /dev/null; echo "not a sum" >"$hostile/badsum.dat.sum"
# The same play claiming more, another difficulty, the test switch, a cut run, other rules.
# Each in new bytes (a tail variant, its sum naming them): the same replay bytes would be a
# duplicate of the honest run.
n_variant=100
sed_pair() {
  n_variant=$((n_variant + 1))
  "$loader" --variant "$plays/$2.dat" "$hostile/$1.dat" "$n_variant"
  sed -i "$3" "$hostile/$1.dat.sum"
}
sed_pair higher fire "s/^score .*/score 99999999/"
sed_pair forged fire "s/^difficulty .*/difficulty 3/"
sed_pair invulnerable fire "s/^invulnerable .*/invulnerable 1/"
sed_pair cut fire "s/^stopped .*/stopped 1/"
sed_pair rules fire "s/^rules .*/rules 9999/"
# A sum beside a replay it was not recorded with.
cp "$plays/hard.dat" "$hostile/stale.dat"; cp "$plays/fire.dat.sum" "$hostile/stale.dat.sum"
# Tail variants of the fire play: the same play in new bytes (the bytes past its end are unused).
for i in 1 2 3 4 5 6 7 8 9; do "$loader" --variant "$plays/fire.dat" "$hostile/v$i.dat" "$i"; done

# ---- a board -----------------------------------------------------------------------------
start_board() {   # start_board PORT DB LOG [options...]; sets board_pid
  local port=$1 db=$2 log=$3
  shift 3
  "$board" --db "$db" --port "$port" --scratch "$scratch" "$@" >>"$log" 2>&1 &
  board_pid=$!
  pids+=("$board_pid")
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/api/stats" && return 0
    sleep 0.1
  done
  echo "board-test: the board on port $port did not start:" >&2; cat "$log" >&2; return 1
}
stop_board() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
kill9_board() { kill -9 "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

upload() {   # upload PORT FILE NAME -> "STATUS BODY"
  local out code
  out=$(curl -s -w '\n%{http_code}' -F "replay=@$2" -F "sum=@$2.sum" --form-string "name=$3" "http://127.0.0.1:$1/api/runs")
  code=$(tail -1 <<<"$out")
  echo "$code $(head -n -1 <<<"$out")"
}
wait_idle() {   # wait_idle PORT: until nothing is pending
  for _ in $(seq 1200); do
    local s
    s=$(curl -s "http://127.0.0.1:$1/api/stats" || true)
    [ "$(field pending "$s")" = 0 ] && return 0
    sleep 0.1
  done
  echo "board-test: the queue on port $1 did not empty" >&2
  return 1
}
run_json() { curl -s "http://127.0.0.1:$1/api/runs/$2"; }

suite() {   # suite STORE DB
  local store=$1 db=$2 port=$port0 log="$scratch/$1-board.log" r id body
  echo "== $store"

  # Real plays, ranked by the verifier's scores.
  start_board "$port" "$db" "$log" --workers 2 --rate 0
  r=$(upload "$port" "$plays/normal.dat" "Ace"); id=$(field id "${r#* }")
  check "$store: a real play is answered 202 pending" "$([ "${r%% *}" = 202 ] && [ "$(field status "${r#* }")" = pending ]; echo $?)" "$r"
  upload "$port" "$plays/fire.dat" "Fox" >/dev/null
  upload "$port" "$plays/hard.dat" "Hawk" >/dev/null
  wait_idle "$port"
  body=$(run_json "$port" "$id")
  check "$store: it is verified with the verifier's score" "$([ "$(field status "$body")" = verified ] && [ "$(field score "$body")" = "$expected_normal" ]; echo $?)" "$body"
  body=$(curl -s "http://127.0.0.1:$port/api/top?difficulty=1&limit=10")
  check "$store: NORMAL ranks the higher score first" "$(grep -q "\"name\":\"Ace\".*\"rank\":1.*\"name\":\"Fox\".*\"rank\":2" <<<"$body"; echo $?)" "$body"
  curl -s "http://127.0.0.1:$port/replays/$id.dat" -o "$scratch/download.dat"
  check "$store: the replay downloads byte-identical" "$(cmp -s "$scratch/download.dat" "$plays/normal.dat"; echo $?)" "differs"
  r=$(upload "$port" "$plays/normal.dat" "Again")
  check "$store: a duplicate returns the existing run" "$([ "${r%% *}" = 200 ] && [ "$(field id "${r#* }")" = "$id" ] && grep -q '"duplicate":true' <<<"$r"; echo $?)" "$r"

  # Hostile uploads: refused at the door (nothing stored) or rejected by the re-play (only the
  # verdict kept).
  local before after
  before=$(curl -s "http://127.0.0.1:$port/api/stats")
  local rows=(
    "garbage replay, a sum naming it|garbage.dat|Mallory|202|rejected|parts from its sum"
    "garbage replay, another's sum|noise.dat|Mallory|400||another replay"
    "short|short.dat|Mallory|400||must be 216000 bytes"
    "oversize|oversize.dat|Mallory|413||larger than"
    "unreadable sum|badsum.dat|Mallory|400||not a replay sum"
    "sum claims a higher score|higher.dat|Mallory|202|rejected|parts from its sum"
    "forged difficulty|forged.dat|Mallory|202|rejected|parts from its sum"
    "sum of another replay|stale.dat|Mallory|400||another replay"
    "another rules version|rules.dat|Mallory|202|rejected|rules version"
    "test switch on|invulnerable.dat|Mallory|422||test switch"
    "cut play|cut.dat|Mallory|422||finished play"
    "name with markup|v1.dat|<b>x</b>&\"'|202|verified|"
    "name with SQL|v2.dat|'); DROP TABLE--|202|verified|"
    "name with a control character|v3.dat|a\\001b|400||printable"
    "name with a tab|v3.dat|a\\tb|400||printable"
    "name with a line break|v3.dat|a\\nb|400||printable"
    "empty name|v3.dat|   |400||1 to 16"
    "name of 17 characters|v3.dat|ABCDEFGHIJKLMNOPQ|400||1 to 16"
  )
  local stored=0 row label file name want_code want_status want_reason code status
  echo "  hostile upload                     | HTTP | verdict  | reason"
  for row in "${rows[@]}"; do
    IFS='|' read -r label file name want_code want_status want_reason <<<"$row"
    name=$(printf '%b' "$name")
    r=$(upload "$port" "$hostile/$file" "$name"); code=${r%% *}; body=${r#* }
    status=""
    if [ "$code" = 202 ]; then
      stored=$((stored + 1)); id=$(field id "$body"); wait_idle "$port"; body=$(run_json "$port" "$id")
      status=$(field status "$body")
    fi
    local reason
    reason=$({ grep -o '"\(error\|reason\)":"[^"]*' <<<"$body" || true; } | head -1 | sed 's/.*:"//')
    printf '  %-34s | %-4s | %-8s | %s\n' "$label" "$code" "${status:--}" "${reason:--}"
    local ok=1
    [ "$code" = "$want_code" ] && [ "$status" = "$want_status" ] && grep -q -- "$want_reason" <<<"$reason$body" && ok=0
    if [ "$status" = rejected ] && curl -s -f -o /dev/null "http://127.0.0.1:$port/replays/$id.dat"; then ok=1; fi
    check "$store: hostile: $label" "$ok" "$code $status $body"
  done
  after=$(curl -s "http://127.0.0.1:$port/api/stats")
  local n_before n_after
  n_before=$(( $(field verified "$before") + $(field rejected "$before") ))
  n_after=$(( $(field verified "$after") + $(field rejected "$after") ))
  check "$store: only the accepted hostile uploads were stored" "$([ $((n_after - n_before)) = "$stored" ]; echo $?)" "$before -> $after"
  curl -s "http://127.0.0.1:$port/" -o "$scratch/page.html"
  check "$store: the page escapes names" "$(grep -q '&lt;b&gt;x&lt;/b&gt;&amp;&quot;&#39;' "$scratch/page.html" && ! grep -q '<b>x' "$scratch/page.html"; echo $?)" "page"
  check "$store: the SQL name is stored as written" "$(grep -q "&#39;); DROP TABLE--" "$scratch/page.html"; echo $?)" "page"
  local paths=("/replays/..%2f..%2fetc%2fpasswd" "/replays/1.exe" "/api/runs/abc" "/api/runs/99999" "/etc/passwd")
  local p
  for p in "${paths[@]}"; do
    r=$(curl -s -w ' %{http_code}' "http://127.0.0.1:$port$p")
    check "$store: $p is a JSON 404" "$([ "${r##* }" = 404 ] && grep -q '"error"' <<<"$r"; echo $?)" "$r"
  done
  r=$(curl -s -w ' %{http_code}' "http://127.0.0.1:$port/api/top?difficulty=9")
  check "$store: a wrong difficulty is a JSON 400" "$([ "${r##* }" = 400 ] && grep -q '"error"' <<<"$r"; echo $?)" "$r"
  stop_board "$board_pid"

  # The rate limit and the bounded queue; pending runs resume after a restart.
  start_board "$port" "$db" "$log" --workers 0 --rate 6 --queue 2
  local codes="" retry
  for i in 4 5 6; do codes+="$(upload "$port" "$hostile/v$i.dat" "Q" | cut -d' ' -f1) "; done
  retry=$(curl -s -D - -o /dev/null -F "replay=@$hostile/v7.dat" -F "sum=@$hostile/v7.dat.sum" -F "name=Q" \
          "http://127.0.0.1:$port/api/runs" | tr -d '\r' | grep -i '^retry-after:' || true)
  check "$store: a full queue answers 503 with Retry-After" "$([ "$codes" = "202 202 503 " ] && [ -n "$retry" ]; echo $?)" "$codes $retry"
  r=$(upload "$port" "$hostile/v8.dat" "Q")
  check "$store: too many uploads from one address answer 429" "$([ "${r%% *}" = 429 ]; echo $?)" "$r"
  stop_board "$board_pid"
  start_board "$port" "$db" "$log" --workers 2 --rate 0
  wait_idle "$port"
  body=$(curl -s "http://127.0.0.1:$port/api/top?difficulty=1&limit=100")
  check "$store: runs left pending are verified after a restart" "$(grep -o '"name":"Q"' <<<"$body" | wc -l | grep -qx 2; echo $?)" "$body"
  stop_board "$board_pid"

  # kill -9: the board mid-verification, then verifiers one by one; every run ends verified once.
  start_board "$port" "$db" "$log" --workers 0 --rate 0
  "$loader" "http://127.0.0.1:$port" "$plays/normal.dat" 40 8 1000 --no-wait >/dev/null
  stop_board "$board_pid"
  start_board "$port" "$db" "$log" --workers 2 --rate 0 --verify-seconds 60
  local s
  for _ in $(seq 1000); do
    s=$(curl -s "http://127.0.0.1:$port/api/stats" || true)
    [ "$(field verifying "$s")" != 0 ] && [ "$(field verified "$s")" -gt 8 ] && break
    sleep 0.01
  done
  kill9_board "$board_pid"
  start_board "$port" "$db" "$log" --workers 2 --rate 0 --verify-seconds 60
  local resumed killed=0
  resumed=$(grep -o '([0-9]* resumed)' "$log" | tail -1 | tr -dc 0-9)
  for _ in $(seq 400); do
    local child
    child=$(pgrep -P "$board_pid" | head -1 || true)
    if [ -n "$child" ]; then kill -9 "$child" 2>/dev/null && killed=$((killed + 1)); fi
    [ "$killed" -ge 2 ] && break   # a run whose verifier dies three times is given up
    sleep 0.01
  done
  wait_idle "$port"
  local twice=0
  body=$(curl -s "http://127.0.0.1:$port/api/top?difficulty=1&limit=100")
  local total
  total=$(grep -o '"name":"load [0-9]*"' <<<"$body" | wc -l)
  twice=$(grep -o '"verifications":[0-9]*' <<<"$body" | grep -vc '"verifications":1$' || true)
  check "$store: kill -9 of the board ($resumed run(s) resumed) and of $killed verifier(s): all 40 verified once" \
    "$([ "$total" = 40 ] && [ "$twice" = 0 ] && [ "$resumed" -gt 0 ] && [ "$killed" -gt 0 ]; echo $?)" \
    "total $total, twice $twice, resumed $resumed, killed $killed"
  echo "  kill -9: board killed with $resumed run(s) mid-verification, $killed verifier(s) killed; $total of 40 verified, $twice verified more than once"

  # The load, with its figures.
  local figures
  figures=$("$loader" "http://127.0.0.1:$port" "$plays/fire.dat" "$load_count" "$load_clients" 2000) || true
  echo "  load: $figures"
  check "$store: load of $load_count uploads from $load_clients clients all verified" \
    "$([ "$(field accepted "$figures")" = "$load_count" ] && [ "$(field pending_left "$figures")" = 0 ]; echo $?)" "$figures"
  stop_board "$board_pid"
}

# The browser build's files under /play/: the page with the board's marker filled in, each file
# with its type and validator, and nothing served that is not a plain file of the folder.
web_suite() {
  local port=$((port0 + 3)) site="$scratch/site" log="$scratch/web-board.log" r
  echo "== the browser build served"
  mkdir -p "$site/sub" "$scratch/outside"
  printf '<html><head><meta name="zentrigon-board" content=""></head><body>page</body></html>\n' >"$site/index.html"
  head -c 300000 /dev/urandom >"$site/zentrigon.wasm"
  echo "var x = 1;" >"$site/zentrigon.js"
  head -c 5000 /dev/urandom >"$site/zentrigon.data"
  echo "secret" >"$scratch/outside/secret.js"
  ln -s "$scratch/outside/secret.js" "$site/link.js"
  echo "hidden" >"$site/.hidden.js"
  echo "deep" >"$site/sub/deep.js"
  echo "binary" >"$site/tool.exe"
  start_board "$port" "$scratch/web.sqlite" "$log" --workers 0 --web "$site"
  r=$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' "http://127.0.0.1:$port/play")
  check "web: /play moves to /play/" "$([ "$r" = "301 http://127.0.0.1:$port/play/" ]; echo $?)" "$r"
  curl -s "http://127.0.0.1:$port/play/" -o "$scratch/served.html"
  check "web: the page says where the board's API is" \
    "$(grep -q '<meta name="zentrigon-board" content="../">' "$scratch/served.html"; echo $?)" "$(cat "$scratch/served.html")"
  local rows=("zentrigon.wasm|application/wasm" "zentrigon.js|text/javascript; charset=utf-8"
              "zentrigon.data|application/octet-stream" "|text/html; charset=utf-8")
  local row file type got
  for row in "${rows[@]}"; do
    IFS='|' read -r file type <<<"$row"
    got=$(curl -s -o "$scratch/served.file" -w '%{http_code} %{content_type}' "http://127.0.0.1:$port/play/$file")
    local same=0
    [ -n "$file" ] && { cmp -s "$scratch/served.file" "$site/$file"; same=$?; }
    check "web: /play/$file is served whole as $type" "$([ "$got" = "200 $type" ] && [ "$same" = 0 ]; echo $?)" "$got"
  done
  local etag
  etag=$(curl -s -D - -o /dev/null "http://127.0.0.1:$port/play/zentrigon.wasm" | tr -d '\r' | sed -n 's/^[Ee][Tt]ag: //p')
  r=$(curl -s -o /dev/null -w '%{http_code}' -H "If-None-Match: $etag" "http://127.0.0.1:$port/play/zentrigon.wasm")
  local cache
  cache=$(curl -s -D - -o /dev/null "http://127.0.0.1:$port/play/zentrigon.js" | tr -d '\r' | grep -i '^cache-control:' || true)
  check "web: an unchanged file is answered 304 (ETag $etag), every file revalidated" \
    "$([ -n "$etag" ] && [ "$r" = 304 ] && grep -qi 'no-cache' <<<"$cache"; echo $?)" "$r $cache"
  local paths=("/play/link.js" "/play/.hidden.js" "/play/sub/deep.js" "/play/tool.exe" "/play/..%2f..%2foutside%2fsecret.js"
               "/play/%2e%2e/web.sqlite" "/play/../web.sqlite" "/play/index.html%00.js" "/play/nothing.js")
  local p
  for p in "${paths[@]}"; do
    r=$(curl -s --path-as-is -w ' %{http_code}' "http://127.0.0.1:$port$p")
    check "web: $p is a JSON 404" "$([ "${r##* }" = 404 ] && grep -q '"error"' <<<"$r" && ! grep -q 'secret\|hidden\|deep' <<<"$r"; echo $?)" "$r"
  done
  check "web: the board's page links the game" "$(curl -s "http://127.0.0.1:$port/" | grep -q 'href="play/"'; echo $?)" "page"
  stop_board "$board_pid"
  # Each verifier works in a private folder: a verifier and a scratch folder named relative to the
  # board's working directory still verify.
  (cd "$scratch" && exec "$board" --db rel.sqlite --port "$port" --workers 1 --rate 0 --scratch . \
     --runner "$(realpath --relative-to="$scratch" "$runner")" >>"$log" 2>&1) &
  board_pid=$!
  pids+=("$board_pid")
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/api/stats" && break; sleep 0.1; done
  r=$(upload "$port" "$plays/normal.dat" "Rel")
  wait_idle "$port"
  r=$(run_json "$port" "$(field id "${r#* }")")
  check "relative paths: the play is verified" "$([ "$(field status "$r")" = verified ]; echo $?)" "$r"
  stop_board "$board_pid"
  rm "$site/index.html"
  r=0
  "$board" --db "$scratch/web.sqlite" --port "$port" --web "$site" >"$scratch/web-refused.log" 2>&1 || r=$?
  check "web: a folder without index.html is refused at start" \
    "$([ "$r" = 1 ] && grep -q 'no index.html' "$scratch/web-refused.log"; echo $?)" "exit $r: $(cat "$scratch/web-refused.log")"
}

web_suite
suite sqlite "$scratch/board.sqlite"

if [[ " $stores " == *" postgres "* ]]; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -x "$pg_bin/initdb" ] || { echo "board-test: PostgreSQL is not installed (scripts/install-deps.sh --board)" >&2; exit 2; }
  pg_ctl="$pg_bin/pg_ctl"
  pg_data="$scratch/pg"
  pg_sock="$scratch/pgsock"
  mkdir -p "$pg_sock"
  # PostgreSQL will not run as root: the server runs as an unprivileged account.
  pg_as() { if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
  if [ "$(id -u)" = 0 ]; then chmod 755 "$scratch"; chown nobody "$pg_sock"; mkdir -p "$pg_data"; chown nobody "$pg_data"; fi
  pg_as "$pg_bin/initdb" -D "$pg_data" -U board -A trust >"$scratch/initdb.log" 2>&1
  pg_as "$pg_ctl" -D "$pg_data" -l "$scratch/pg/server.log" -o "-k $pg_sock -c listen_addresses='' -p $((port0 + 7))" -w start >/dev/null
  pg_url="postgresql://board@/postgres?host=$pg_sock&port=$((port0 + 7))"
  suite postgres "$pg_url"

  # Two boards on one PostgreSQL: one shared queue, no run verified twice.
  echo "== two boards on one PostgreSQL"
  pg_as "$pg_bin/psql" -q -h "$pg_sock" -p $((port0 + 7)) -U board -d postgres -c "DELETE FROM runs" >/dev/null
  start_board $((port0 + 1)) "$pg_url" "$scratch/two-a.log" --workers 3 --rate 0; a=$board_pid
  start_board $((port0 + 2)) "$pg_url" "$scratch/two-b.log" --workers 3 --rate 0; b=$board_pid
  "$loader" "http://127.0.0.1:$((port0 + 1))" "$plays/fire.dat" 60 8 5000 >"$scratch/two-a.load" &
  la=$!; pids+=("$la")
  "$loader" "http://127.0.0.1:$((port0 + 2))" "$plays/fire.dat" 60 8 6000 >"$scratch/two-b.load" &
  lb=$!; pids+=("$lb")
  wait "$la" || true; wait "$lb" || true
  wait_idle $((port0 + 1))
  by_a=$(grep -c ' verified:' "$scratch/two-a.log" || true)
  by_b=$(grep -c ' verified:' "$scratch/two-b.log" || true)
  both=$(cat <(grep -o 'run [0-9]* verified' "$scratch/two-a.log" | sort -u) <(grep -o 'run [0-9]* verified' "$scratch/two-b.log" | sort -u) | sort | uniq -d | wc -l)
  counts=$(pg_as "$pg_bin/psql" -At -h "$pg_sock" -p $((port0 + 7)) -U board -d postgres \
           -c "SELECT count(*), count(*) FILTER (WHERE status = 2 AND verifications = 1) FROM runs")
  echo "  two boards: $by_a verified by one, $by_b by the other, $both by both; runs, verified once: $counts"
  echo "  loads: $(cat "$scratch/two-a.load") $(cat "$scratch/two-b.load")"
  check "two boards share the queue: 120 runs, each verified once, by one board" \
    "$([ "$counts" = "120|120" ] && [ "$both" = 0 ] && [ "$by_a" -gt 0 ] && [ "$by_b" -gt 0 ]; echo $?)" "$counts $by_a $by_b $both"
  stop_board "$a"; stop_board "$b"
fi

echo "board: $passed passed, $failed failed"
[ "$failed" = 0 ]
