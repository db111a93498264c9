#!/usr/bin/env bash
# Measures printing a large project to PDF. Not a test: run it by hand on a quiet machine.
#
#   bench/print_bench.sh [path/to/kqclient-cli] [entries] [corners per system]
#
# Builds a licence project with <entries> applications (default 50) sharing <corners> corner
# points per reference system (default 5,000, spread over the entries, 4 plots each), long memos
# and 10 required materials, then prints the whole project and one entry holding all corners
# with `kqclient-cli print`. Prints time, peak memory (/usr/bin/time) and pages (pdfinfo).
set -euo pipefail

CLI="${1:-$(dirname "$0")/../build/bin/kqclient-cli}"
ENTRIES="${2:-50}"
CORNERS="${3:-5000}"
for tool in sqlite3 pdfinfo /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "kqclient-cli not found: $CLI" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/kqprint-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# Runs a command under /usr/bin/time; sets T (seconds) and M (peak RSS, KiB).
measure() {
    /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" >"$WORK/cmd.out" 2>"$WORK/cmd.err" || {
        echo "failed: $*" >&2; cat "$WORK/cmd.err" >&2; exit 3; }
    read -r T M <"$WORK/time.txt"
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

PER=$(( (CORNERS + ENTRIES - 1) / ENTRIES ))
"$CLI" --db big.mdb init >/dev/null
sqlite3 big.mdb >/dev/null <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
BEGIN;
INSERT INTO Mine_Proj VALUES (1, '打印基准项目', '050201', NULL, '4', '{00000000-0000-0000-0000-000000000002}');
INSERT INTO Mine_Proj VALUES (2, '单宗大项目', '050201', NULL, '4', '{00000000-0000-0000-0000-000000000003}');
WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < $ENTRIES + 1)
INSERT INTO mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, canton_location,
  geography_location, survey_mine_kind, survey_phase, total_area, work_task_purpose, missionary_fitout, workload,
  economy_kind, mine_obtain_method, project_property, local_invest, fund_manage_mode, write_table_date)
  SELECT v, 1 + (v > $ENTRIES), '基准区块' || v, 'DEMO5200000001', '520102', '贵阳市南明区', '0206', '3', '12.3456',
         replace(hex(zeroblob(300)), '00', '查明矿体'), '地质人员', '槽探', '110', '1', '1', '100', '方式', '2026-01-01'
  FROM n;
WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < $ENTRIES + 1)
INSERT INTO Mine_prospect_proposer_apply SELECT v, v, '申请人' || v, '地址', '联系人', '0851', '550000', '法人', '银行', '1' FROM n;
WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < $ENTRIES + 1)
INSERT INTO mine_prospect_survey_fare_app SELECT v, v, '2026', '100' FROM n;
-- project 1: PER corners per entry, 4 plots each; project 2: all corners in its one entry
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $PER * $ENTRIES - 1)
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT i + 1, 1 + i / $PER, 1 + (i % $PER) * 4 / $PER, 1, i % $PER + 1, '',
  printf('106.%02d%02d', 10 + (i % $PER) % 40, (i * 7) % 60), printf('26.%02d%02d', 10 + ((i % $PER) / 40) % 40, (i * 11) % 60) FROM n;
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, Y_COORD
  FROM MINE_PROSPECT_COORD_APPLY80;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $CORNERS - 1)
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT 1000000 + i, $ENTRIES + 1, 1 + i * 4 / $CORNERS, 1, i + 1, '',
  printf('106.%02d%02d', 10 + i % 40, (i * 7) % 60), printf('26.%02d%02d', 10 + (i / 40) % 40, (i * 11) % 60) FROM n;
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, Y_COORD
  FROM MINE_PROSPECT_COORD_APPLY80 WHERE ID >= 1000000;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO FILE_LIST SELECT i, 1, '材料' || i FROM n;
COMMIT;
SQL

echo "kqclient print benchmark: $ENTRIES entries x $PER corners per system; one entry of $CORNERS corners per system"
measure "$CLI" --db big.mdb print --project 1 --out project.pdf
printf "  whole project  %6.2f s   peak %s MiB   %s pages   %s MiB PDF\n" "$T" "$(mib "$M")" "$(pages project.pdf)" \
    "$(mib $(( $(stat -c %s project.pdf) / 1024 )))"
measure "$CLI" --db big.mdb print --project 2 --out entry.pdf
printf "  one big entry  %6.2f s   peak %s MiB   %s pages   %s MiB PDF\n" "$T" "$(mib "$M")" "$(pages entry.pdf)" \
    "$(mib $(( $(stat -c %s entry.pdf) / 1024 )))"
