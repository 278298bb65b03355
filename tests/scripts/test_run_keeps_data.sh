#!/usr/bin/env bash
# scripts/run against a data folder of its own, on the port
# TILLORA_SCRIPT_DB_PORT (default: the test server's port + 10):
# the first run creates the shop's database on a durable server with least
# privilege; later runs, with no marker file, keep every row; a version-1
# database is upgraded in place; --setup-database from a script refuses to
# replace it; a backup restored into a new application folder is kept.
set -euo pipefail
root="$1"      # source tree
build="$2"     # build tree, relative to the source tree
port="${TILLORA_SCRIPT_DB_PORT:-$(( ${TILLORA_TEST_DB_PORT:-3317} + 10 ))}"
work=$(mktemp -d "${TMPDIR:-/tmp}/tillora-run-test.XXXXXX")
tillora="$root/$build/src/app/tillora"

export TILLORA_DB_PORT="$port" TILLORA_DB_BUFFER_POOL=64M TILLORA_RUN_NO_BUILD=1 TILLORA_BUILD_DIR="$build"
unset TILLORA_DB_KIND TILLORA_DB_DIR

use_home() { export TILLORA_HOME="$work/$1" TILLORA_DB_DIR="$work/$1/db"; }
cleanup() {
  for h in shop restored; do
    [ -d "$work/$h/db" ] && TILLORA_DB_DIR="$work/$h/db" "$root/scripts/db" stop >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
admin_sql() { mariadb --no-defaults --socket="$TILLORA_DB_DIR/mysqld.sock" -N -B retaildb -e "$1"; }
run() { "$root/scripts/run" --upgrade-database </dev/null >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "scripts/run: $*"; }; }
rows() { admin_sql "select (select count(*) from invoice), (select count(*) from category), (select max(version) from schemaversion)"; }

use_home shop
run "first start"
[ "$(admin_sql 'select @@innodb_flush_log_at_trx_commit, @@innodb_doublewrite')" = "1	1" ] || fail "the shop's server is not durable"
mariadb --no-defaults -h127.0.0.1 -P"$port" -uroot -e "select 1" >/dev/null 2>&1 && fail "root reachable over TCP without a password"
pw=$(cat "$TILLORA_DB_DIR/password")
mariadb --no-defaults -h127.0.0.1 -P"$port" -utillora -p"$pw" --ssl -e "select 1" >/dev/null \
  || fail "the program's account cannot connect over TLS"
mariadb --no-defaults -h127.0.0.1 -P"$port" -utillora -p"$pw" --ssl -e "create database somethingelse" >/dev/null 2>&1 \
  && fail "the program's account may create any database"
mariadb --no-defaults -h127.0.0.1 -P"$port" -utillora -p"$pw" --ssl retaildb -e \
  "create trigger t_check before insert on note for each row set new.description = new.description; drop trigger t_check" \
  || fail "the program's account cannot make a trigger on retaildb"

admin_sql "insert into category values (1, 'Grocery'); insert into invoice(date, staff) values (curdate(), 'Ann'), (curdate(), 'Bob')"
current=$(admin_sql "select max(version) from schemaversion")
expected="2	1	$current"
rm -f "$TILLORA_DB_DIR/.retaildb-created" "$TILLORA_HOME/.database-created"
run "second start"
[ "$(rows)" = "$expected" ] || fail "second start: $(rows), wanted $expected"

# A version-1 database (before the till's table) is upgraded in place.
admin_sql "drop table invoicetill; update schemaversion set version = 1"
run "start on a version-1 database"
[ "$(rows)" = "$expected" ] || fail "upgrade: $(rows), wanted $expected"
admin_sql "select count(*) from invoicetill" >/dev/null || fail "upgrade did not add invoicetill"
grep -q "upgraded to version 2" "$work/run.log" || fail "the upgrade was not reported: $(cat "$work/run.log")"

# A script cannot wipe the shop by running --setup-database.
if "$tillora" --setup-database </dev/null >"$work/setup.log" 2>&1; then fail "--setup-database replaced the shop without asking"; fi
grep -q "replace-existing-database" "$work/setup.log" || fail "no word of the explicit flag: $(cat "$work/setup.log")"
[ "$(rows)" = "$expected" ] || fail "--setup-database without a terminal touched the data"

# A backup restored into a new application folder stays.
"$root/scripts/db" backup "$work/shop.sql" >/dev/null
"$root/scripts/db" stop >/dev/null
use_home restored
run "first start of the new folder"
"$root/scripts/db" restore "$work/shop.sql" >/dev/null
run "start after the restore"
[ "$(rows)" = "$expected" ] || fail "restored folder: $(rows), wanted $expected"
echo "scripts/run kept every row"
