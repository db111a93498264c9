#!/usr/bin/env bash
# Measures package export and import against plain tools doing the same work on the same
# machine in the same run. Not a test: run it by hand on a quiet machine.
#
#   bench/package_bench.sh [path/to/kqclient-cli] [pages] [page MiB]
#
# Builds a licence project with two entries, 5,000 corner points per reference system (plots of
# 500 corners on circles, whole seconds, so the export's completeness check passes) and
# <pages> scanned pages of <page MiB> MiB of incompressible data (default 200 x 2 MiB), then
#   export  vs  sqlite3 ATTACH + INSERT ... SELECT into a template copy, plus zip -0 / zip -1
#   import  vs  unzip + sqlite3 ATTACH + INSERT ... SELECT into a fresh database
# and a second, compressible project (text and uncompressed image data) whose package size is
# compared with zip -1. Prints times, ratios and peak memory (/usr/bin/time).
set -euo pipefail

CLI="$(realpath "${1:-$(dirname "$0")/../build/bin/kqclient-cli}")"
PAGES="${2:-200}"
PAGE_MIB="${3:-2}"
for tool in sqlite3 zip unzip /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "kqclient-cli not found: $CLI" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/kqbench-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
PAGE_BYTES=$((PAGE_MIB * 1024 * 1024))

# Runs a command under /usr/bin/time; sets T (seconds) and M (peak RSS, KiB).
measure() {
    /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" >"$WORK/cmd.out" 2>"$WORK/cmd.err" || {
        echo "failed: $*" >&2; cat "$WORK/cmd.err" >&2; exit 3; }
    read -r T M <"$WORK/time.txt"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) print "n/a"; else printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# A complete licence project 1: two entries, corner points, applicants, materials and pages.
# $1: database, $2: SQL expression for one page's content.
make_project() {
    "$CLI" --db "$1" init >/dev/null
    sqlite3 "$1" >/dev/null <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
BEGIN;
INSERT INTO Mine_Proj VALUES (1, '基准项目', '050201', NULL, '4', '{00000000-0000-0000-0000-000000000001}');
INSERT INTO mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, canton_location,
  geography_location, survey_mine_kind, survey_phase, total_area, work_task_purpose, missionary_fitout, workload,
  economy_kind, mine_obtain_method, project_property, local_invest, fund_manage_mode, write_table_date)
  SELECT v, 1, '基准' || v, '52000000000001', '520000', '贵州', '0101', '1', '12.5', '目的', '人员', '工作量',
         '1', '1', '1', '100', '方式', '2024-01-01' FROM (SELECT 1 AS v UNION ALL SELECT 2);
INSERT INTO Mine_prospect_proposer_apply VALUES (1, 1, '申请人', '地址', '联系人', '0851', '550000', '法人', '银行', '1'),
                                                (2, 2, '申请人', '地址', '联系人', '0851', '550000', '法人', '银行', '1');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999),
 p(i, x, y) AS (SELECT i, 104.6 + 0.15 * (i / 500) + 0.066 * cos(2 * pi() * (i % 500) / 500),
                          25.6 + 0.066 * sin(2 * pi() * (i % 500) / 500) FROM n),
 q(i, xs, ys) AS (SELECT i, CAST(round(x * 3600) AS INTEGER), CAST(round(y * 3600) AS INTEGER) FROM p)
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT i + 1, 1 + (i >= 2500), 1 + (i % 2500) / 500, 1, 1 + i % 500, '',
  printf('%d.%02d%02d', xs / 3600, xs / 60 % 60, xs % 60), printf('%d.%02d%02d', ys / 3600, ys / 60 % 60, ys % 60) FROM q;
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT * FROM MINE_PROSPECT_COORD_APPLY80;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO FILE_LIST SELECT i, 1, '材料' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $PAGES)
INSERT INTO FILE_SCAN SELECT i, CAST(1 + i % 10 AS TEXT), 'FILE_LIST', 'ID', i, 'p' || i || '.jpg', '', $2 FROM n;
COMMIT;
SQL
}

# The same rows as the export copies, with sqlite3 alone.
COPY_SQL="
INSERT INTO Mine_Proj SELECT * FROM s.Mine_Proj WHERE Mine_ID=1;
INSERT INTO mine_prospect_base_apply SELECT * FROM s.mine_prospect_base_apply WHERE Mine_ID=1;
INSERT INTO Mine_prospect_proposer_apply SELECT * FROM s.Mine_prospect_proposer_apply WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT * FROM s.MINE_PROSPECT_COORD_APPLY WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT * FROM s.MINE_PROSPECT_COORD_APPLY80 WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);
INSERT INTO FILE_LIST SELECT * FROM s.FILE_LIST WHERE mine_id=1;
INSERT INTO FILE_SCAN SELECT * FROM s.FILE_SCAN WHERE pk_values IN (SELECT CAST(ID AS TEXT) FROM s.FILE_LIST WHERE mine_id=1);
INSERT INTO reportflag VALUES ('050201', '1');"

echo "kqclient package benchmark: $PAGES pages x $PAGE_MIB MiB, 2 x 5000 corner points; work folder $WORK"
make_project main.mdb "randomblob($PAGE_BYTES)"
cat main.mdb >/dev/null # same cache state for everyone
mkdir -p out

# --- export ---
measure "$CLI" --db main.mdb export --project 1 --out out
T_EXPORT=$T; M_EXPORT=$M
PACKAGE="out/基准项目.dat"
"$CLI" --db tpl.mdb init --empty >/dev/null
measure bash -c "cp tpl.mdb Main.mdb && sqlite3 Main.mdb \"PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; ATTACH 'main.mdb' AS s; BEGIN; $COPY_SQL COMMIT;\""
T_COPY=$T
measure zip -q -0 z0.zip Main.mdb
T_ZIP0=$T
measure zip -q -1 z1.zip Main.mdb
T_ZIP1=$T

# --- import ---
"$CLI" --db fresh.mdb init >/dev/null
measure "$CLI" --db fresh.mdb import --business 050201 "$PACKAGE"
T_IMPORT=$T; M_IMPORT=$M
measure unzip -q -o "$PACKAGE" -d unz
T_UNZIP=$T
"$CLI" --db fresh2.mdb init >/dev/null
measure sqlite3 fresh2.mdb "ATTACH 'unz/Main.mdb' AS s; BEGIN; ${COPY_SQL//INSERT INTO reportflag VALUES (\'050201\', \'1\');/} COMMIT;"
T_COPYIN=$T

LIMIT_KIB=$((64 * 1024 + 2 * PAGE_MIB * 1024))
echo
echo "incompressible pages (database $(($(stat -c %s main.mdb) / 1048576)) MiB, package $(($(stat -c %s "$PACKAGE") / 1048576)) MiB)"
printf "  export        %6.2f s   peak %s MiB\n" "$T_EXPORT" "$(mib "$M_EXPORT")"
printf "  sqlite3 copy  %6.2f s\n" "$T_COPY"
printf "  zip -0        %6.2f s   zip -1 %.2f s\n" "$T_ZIP0" "$T_ZIP1"
printf "  import        %6.2f s   peak %s MiB\n" "$T_IMPORT" "$(mib "$M_IMPORT")"
printf "  unzip         %6.2f s   sqlite3 copy %.2f s\n" "$T_UNZIP" "$T_COPYIN"
echo "  export / (sqlite3 copy + zip -0) = $(ratio "$T_EXPORT" "$(awk -v a="$T_COPY" -v b="$T_ZIP0" 'BEGIN{print a+b}')")   (target <= 1.5)"
echo "  import / (unzip + sqlite3 copy)  = $(ratio "$T_IMPORT" "$(awk -v a="$T_UNZIP" -v b="$T_COPYIN" 'BEGIN{print a+b}')")   (target <= 1.5)"
echo "  peak memory limit 64 MiB + 2 x page = $(mib $LIMIT_KIB) MiB: export $( [ "$M_EXPORT" -le $LIMIT_KIB ] && echo ok || echo OVER ), import $( [ "$M_IMPORT" -le $LIMIT_KIB ] && echo ok || echo OVER )"

# --- compressible content: text and uncompressed image data ---
rm -rf main.mdb Main.mdb z0.zip z1.zip unz fresh.mdb fresh2.mdb out
mkdir -p out
CPAGES=$((PAGES / 10 > 0 ? PAGES / 10 : 1))
PAGES=$CPAGES make_project main.mdb "CAST(hex(randomblob($PAGE_BYTES / 8)) AS BLOB) || zeroblob($PAGE_BYTES * 3 / 4)"
measure "$CLI" --db main.mdb export --project 1 --out out
T_CEXPORT=$T
cp tpl.mdb Main.mdb
sqlite3 Main.mdb "ATTACH 'main.mdb' AS s; BEGIN; $COPY_SQL COMMIT;"
measure zip -q -1 z1.zip Main.mdb
T_CZIP1=$T
S_OURS=$(stat -c %s "out/基准项目.dat"); S_ZIP1=$(stat -c %s z1.zip); S_RAW=$(stat -c %s Main.mdb)
echo
echo "compressible pages ($CPAGES pages): database $((S_RAW / 1024)) KiB"
printf "  export        %6.2f s   package %d KiB\n" "$T_CEXPORT" $((S_OURS / 1024))
printf "  zip -1        %6.2f s   archive %d KiB\n" "$T_CZIP1" $((S_ZIP1 / 1024))
echo "  package / zip -1 size = $(ratio "$S_OURS" "$S_ZIP1")   (target <= 1.0)"
