#!/usr/bin/env bash
# A shop server that other tills join, on a server of its own on the port
# TILLORA_SCRIPT_DB_PORT (default: the test server's port + 10):
# the server listens beyond loopback only when told; every TCP connection
# without TLS is refused; a join code works once, for the till it names, and
# expires; a wrong code, a server that does not answer or a name already
# taken set nothing up; a till that joined sells into the shop's database
# under its own account and name.
set -euo pipefail
root="$1"      # source tree
build="$2"     # build tree, relative to the source tree
port="${TILLORA_SCRIPT_DB_PORT:-$(( ${TILLORA_TEST_DB_PORT:-3317} + 10 ))}"
work=$(mktemp -d "${TMPDIR:-/tmp}/tillora-join-test.XXXXXX")
tillora="$root/$build/src/app/tillora"
# The shop's address on "the network": another loopback address, so that a
# connection from it is not one from 127.0.0.1.
lan=127.0.0.2

export TILLORA_DB_PORT="$port" TILLORA_DB_BUFFER_POOL=64M TILLORA_RUN_NO_BUILD=1 TILLORA_BUILD_DIR="$build"
unset TILLORA_DB_KIND TILLORA_DB_LISTEN TILLORA_JOIN_CODE
export TILLORA_HOME="$work/shop" TILLORA_DB_DIR="$work/shop/db"
cleanup() {
  TILLORA_DB_DIR="$work/shop/db" "$root/scripts/db" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
admin_sql() { mariadb --no-defaults --socket="$work/shop/db/mysqld.sock" -N -B -e "$1"; }
accounts() { admin_sql "select group_concat(user order by user) from mysql.user where user like 'till\\_%' or user like 'join\\_%'"; }
# scripts/run --join in application folder $1 with join code $2; its output in $work/$1.log.
join_as() {
  TILLORA_HOME="$work/$1" TILLORA_DB_DIR="$work/$1/db" TILLORA_JOIN_CODE="$2" \
    "$root/scripts/run" --join "${3:-$lan:$port}" --report daily </dev/null >"$work/$1.log" 2>&1
}
nothing_set_up() {
  [ ! -e "$work/$1/quendal.dll" ] && [ ! -e "$work/$1/till.ini" ] || fail "$2: settings were written in $1"
}

# The first till, on a server that listens on loopback only.
"$root/scripts/run" --upgrade-database </dev/null >"$work/first.log" 2>&1 || { cat "$work/first.log" >&2; fail "first start"; }
[ "$(stat -c %a "$work/shop/db/server-key.pem")" = 600 ] || fail "the server's key is not 0600"
pw=$(cat "$work/shop/db/password")
mariadb --no-defaults -h"$lan" -P"$port" -utillora -p"$pw" --ssl -e "select 1" >/dev/null 2>&1 \
  && fail "the server listens on $lan without being told"

# Told to listen on the shop's network.
"$root/scripts/db" stop >/dev/null
TILLORA_DB_LISTEN="$lan" "$root/scripts/db" start >/dev/null

# Without TLS nobody gets in over TCP, whatever their account says; with it
# they do. The administrator keeps the local socket.
admin_sql "create user probe@'%' identified by 'probe-password' require none"
for host in 127.0.0.1 "$lan"; do
  mariadb --no-defaults -h"$host" -P"$port" -uprobe -pprobe-password --skip-ssl -e "select 1" >/dev/null 2>&1 \
    && fail "a plain-text connection to $host was let in"
  mariadb --no-defaults -h"$host" -P"$port" -uprobe -pprobe-password --ssl -e "select 1" >/dev/null \
    || fail "a TLS connection to $host was refused"
done
admin_sql "drop user probe@'%'"

# A join code for till Kiosk; the name cannot be given twice, nor be the
# first till's own.
TILLORA_HOME="$work/shop" "$tillora" --add-till Kiosk >"$work/add.log" 2>&1 || { cat "$work/add.log" >&2; fail "--add-till"; }
code=$(grep -Eo 'Kiosk:[A-Z0-9-]+:[0-9A-F]{16}' "$work/add.log") || fail "no join code printed: $(cat "$work/add.log")"
grep -q "$(echo "$code" | cut -d: -f2)" "$work/shop/Errorlog.log" 2>/dev/null && fail "the join code was logged"
if "$tillora" --add-till Kiosk >"$work/again.log" 2>&1; then fail "a second code for the same till name"; fi
grep -q "already taken" "$work/again.log" || fail "no word of the name taken: $(cat "$work/again.log")"
own=$(grep -E '^tillname=' "$work/shop/till.ini" | cut -d= -f2 || true)
[ -n "$own" ] || { own=first; printf 'tillname=%s\n' "$own" >>"$work/shop/till.ini"; }
if "$tillora" --add-till "$own" >"$work/own.log" 2>&1; then fail "a code for the first till's own name"; fi
[ "$(accounts)" = "join_Kiosk" ] || fail "accounts after --add-till: $(accounts)"

# Refused joins set nothing up: a wrong code, a code of another server, a
# server that does not answer, something that is not a code.
secret=$(echo "$code" | cut -d: -f2 | tr -d -)
wrong="Kiosk:${secret:0:15}$( [ "${secret:15:1}" = A ] && echo B || echo A ):$(echo "$code" | cut -d: -f3)"
otherserver="Kiosk:$secret:0123456789ABCDEF"
for case in "wrong code|$wrong|wrong, already used or expired" \
            "another server's code|$otherserver|is not the one the join code was made on" \
            "no server|$code|did not answer" \
            "not a code|hello|not a join code"; do
  IFS='|' read -r what given said <<<"$case"
  target="$lan:$port"
  [ "$what" = "no server" ] && target="$lan:$(( port + 1 ))"
  if join_as refused "$given" "$target"; then fail "$what: the join went through"; fi
  grep -q "$said" "$work/refused.log" || fail "$what: $(cat "$work/refused.log")"
  nothing_set_up refused "$what"
  [ "$(accounts)" = "join_Kiosk" ] || fail "$what: accounts now $(accounts)"
done

# The right code: the till's own account, its settings, and a report run
# through it over TLS.
join_as kiosk "$code" || { cat "$work/kiosk.log" >&2; fail "join with the right code"; }
[ "$(accounts)" = "till_Kiosk" ] || fail "accounts after the join: $(accounts)"
[ "$(stat -c %a "$work/kiosk/quendal.dll")" = 600 ] || fail "the joined till's settings file is not 0600"
grep -q '^tillname=Kiosk$' "$work/kiosk/till.ini" || fail "till.ini: $(cat "$work/kiosk/till.ini")"
grep -q "NET TOTAL" "$work/kiosk.log" || fail "the joined till's report: $(cat "$work/kiosk.log")"
[ ! -e "$work/kiosk/db" ] || fail "the joined till made a server of its own"
TILLORA_HOME="$work/kiosk" "$tillora" --report daily >/dev/null || fail "the joined till cannot reach the shop again"
# Its account has the first till's rights and no more.
[ "$(admin_sql "show grants for 'till_Kiosk'@'%'" | grep -c 'ALL PRIVILEGES ON `retaildb`')" = 1 ] || fail "rights on retaildb"
admin_sql "show grants for 'till_Kiosk'@'%'" | grep -q 'ON \*\.\* .*REQUIRE SSL' || fail "the till's account does not require TLS"
admin_sql "show grants for 'till_Kiosk'@'%'" | grep -E 'GRANT (ALL|CREATE USER|SUPER)[^`]*ON \*\.\*' && fail "the till's account has server-wide rights"

# The code worked once.
if join_as again "$code"; then fail "the join code worked twice"; fi
nothing_set_up again "a used code"

# An expired code: refused, and its join account goes.
TILLORA_HOME="$work/shop" "$tillora" --add-till Late >"$work/late.log" 2>&1 || fail "--add-till Late"
late=$(grep -Eo 'Late:[A-Z0-9-]+:[0-9A-F]{16}' "$work/late.log")
admin_sql "update tillora_admin.pendingtill set expires = now() - interval 1 minute where name = 'Late'"
if join_as late "$late"; then fail "an expired code went through"; fi
grep -q "expired" "$work/late.log" || fail "expired: $(cat "$work/late.log")"
nothing_set_up late "an expired code"
[ "$(accounts)" = "till_Kiosk" ] || fail "after the expired code: $(accounts)"

# Switching one till off leaves the others.
"$root/scripts/db" remove-till Kiosk >/dev/null
if TILLORA_HOME="$work/kiosk" "$tillora" --report daily >/dev/null 2>&1; then fail "a removed till still connects"; fi
TILLORA_HOME="$work/shop" "$tillora" --report daily >/dev/null || fail "the first till lost its server with the other"
echo "tills joined the shop's server"
