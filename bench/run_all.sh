#!/usr/bin/env bash
# Runs the row-heavy measures side by side with plain tools doing the same work, each pair
# repeated, and prints medians and ratios. Not a test: run it by hand.
#
#   bench/run_all.sh [path/to/kqclient-cli] [repeats] [corner rows per system]
#
# Each repetition runs ours and its baseline back to back (a pair), so a busy machine slows
# both alike; the ratio column is the median of the per-pair ratios. Measures:
#   coords csv/xls/xlsx  `coords import` of 5,000 points   vs  sqlite3 .import + INSERT ... SELECT
#   export rows          a project of 2 x <rows> corner rows vs  sqlite3 copy + zip -0
#   import rows          its package into a fresh database vs  unzip + sqlite3 copy
#   preview              the plot preview on one ring of 10,000 corners (offscreen, built from
#                        the same build folder as the CLI): wheel-zoom redraws and pan moves vs
#                        a plain widget painting the polygon with drawPolygon
#   startup              the main window with 10,000 projects of a business, until its list is
#                        painted (build/bench/startup_bench) vs an empty QMainWindow linked with
#                        Qt alone (build/bench/startup_empty); both built here on first use
# The byte-heavy package measures (pages of several MiB) stay in bench/package_bench.sh.
set -euo pipefail

CLI="$(realpath "${1:-$(dirname "$0")/../build/bin/kqclient-cli}")"
REPEATS="${2:-5}"
ONLY="${ONLY:-coords export import preview startup}" # ONLY="coords" bench/run_all.sh … runs one group
ROWS="${3:-200000}"
POINTS=5000
for tool in sqlite3 zip unzip /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "kqclient-cli not found: $CLI" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/kqbench-all-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# Runs a command under /usr/bin/time; sets T (wall seconds), C (CPU seconds, user + system)
# and M (peak RSS, KiB).
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/time.txt" "$@" >"$WORK/cmd.out" 2>"$WORK/cmd.err" || {
        echo "failed: $*" >&2; cat "$WORK/cmd.err" >&2; exit 3; }
    local u s
    read -r T u s M <"$WORK/time.txt"
    C=$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ROWS_OUT=()
GROWTH_OUT=()
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.4f", a / b }'; }
med() { tr ' ' '\n' <<<"$1" | grep . | median; }
# pair NAME OURS_CMD BASE_CMD [PREPARE_CMD]: REPEATS pairs, PREPARE runs untimed before each side.
# Prints wall-time medians, the median of the per-pair wall ratios, the same for CPU time
# (steadier on a shared machine) and our median peak memory.
pair() {
    local name="$1" ours="$2" base="$3" prep="${4:-true}" to="" tb="" r="" co="" cb="" rc="" m=""
    for _ in $(seq "$REPEATS"); do
        eval "$prep"; measure bash -c "$ours"; local a=$T ac=$C; m="$m $M"
        eval "$prep"; measure bash -c "$base"; local b=$T bc=$C
        to="$to $a"; tb="$tb $b"; r="$r $(ratio_of "$a" "$b")"
        co="$co $ac"; cb="$cb $bc"; rc="$rc $(ratio_of "$ac" "$bc")"
    done
    ROWS_OUT+=("$(printf "| %-22s | %7.3f s | %7.3f s | %5.2f× | %7.3f s | %7.3f s | %5.2f× | %6.1f MiB |" "$name" \
        "$(med "$to")" "$(med "$tb")" "$(med "$r")" "$(med "$co")" "$(med "$cb")" "$(med "$rc")" \
        "$(awk -v k="$(med "$m")" 'BEGIN { print k / 1024 }')")")
}

# A complete licence project whose boundary passes the export check: plots of 500 corners
# on a circle, whole seconds, 20 plots a row. $1: database, $2: corners per system.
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
  VALUES (1, 1, '基准', '52000000000001', '520000', '贵州', '0101', '1', '12.5', '目的', '人员', '工作量',
          '1', '1', '1', '100', '方式', '2024-01-01');
INSERT INTO Mine_prospect_proposer_apply VALUES (1, 1, '申请人', '地址', '联系人', '0851', '550000', '法人', '银行', '1');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 - 1),
 p(i, x, y) AS (SELECT i, 104.6 + 0.15 * ((i / 500) % 20) + 0.066 * cos(2 * pi() * (i % 500) / 500),
                          25.6 + 0.15 * (i / 10000) + 0.066 * sin(2 * pi() * (i % 500) / 500) FROM n),
 q(i, xs, ys) AS (SELECT i, CAST(round(x * 3600) AS INTEGER), CAST(round(y * 3600) AS INTEGER) FROM p)
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT i + 1, 1, 1 + i / 500, 1, 1 + i % 500, '',
  printf('%d.%02d%02d', xs / 3600, xs / 60 % 60, xs % 60), printf('%d.%02d%02d', ys / 3600, ys / 60 % 60, ys % 60) FROM q;
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT * FROM MINE_PROSPECT_COORD_APPLY80;
COMMIT;
SQL
}

echo "kqclient row benchmark: $REPEATS pairs per measure; work folder $WORK"

# --- coordinate import ---
if [[ " $ONLY " == *" coords "* ]]; then
make_project coords.mdb $POINTS
for kind in csv xls xlsx; do
    "$CLI" --db coords.mdb coords export --apply 1 --system 80 "points.$kind" >/dev/null
done
# The same work with sqlite3 alone: the sheet's rows into a scratch table, then the points of
# the application replaced under keys after the table's largest, in one transaction.
BASE_COORDS="sqlite3 coords.mdb <<'SQL'
CREATE TEMP TABLE t (plot, circle, point, ch, x, y);
.import --csv --skip 1 points.csv t
BEGIN;
DELETE FROM MINE_PROSPECT_COORD_APPLY80 WHERE APPLY_ID = 1;
INSERT INTO MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, Y_COORD)
  SELECT (SELECT ifnull(max(ID), 0) FROM MINE_PROSPECT_COORD_APPLY80) + rowid, 1, plot, circle, point, ch, x, y FROM t;
COMMIT;
SQL"
for kind in csv xls xlsx; do
    pair "coords import $kind" "'$CLI' --db coords.mdb coords import --apply 1 --system 80 points.$kind" "$BASE_COORDS"
done
fi

# --- row-heavy package export and import ---
if [[ " $ONLY " == *" export "* || " $ONLY " == *" import "* ]]; then
make_project rows.mdb "$ROWS"
"$CLI" --db tpl.mdb init --empty >/dev/null
COPY_SQL="
INSERT INTO Mine_Proj SELECT * FROM s.Mine_Proj WHERE Mine_ID=1;
INSERT INTO mine_prospect_base_apply SELECT * FROM s.mine_prospect_base_apply WHERE Mine_ID=1;
INSERT INTO Mine_prospect_proposer_apply SELECT * FROM s.Mine_prospect_proposer_apply WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);
INSERT INTO MINE_PROSPECT_COORD_APPLY SELECT * FROM s.MINE_PROSPECT_COORD_APPLY WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);
INSERT INTO MINE_PROSPECT_COORD_APPLY80 SELECT * FROM s.MINE_PROSPECT_COORD_APPLY80 WHERE apply_id IN (SELECT apply_id FROM s.mine_prospect_base_apply WHERE mine_id=1);"
cat rows.mdb >/dev/null
[[ " $ONLY " == *" export "* ]] && pair "export 2×${ROWS} rows" \
    "'$CLI' --db rows.mdb export --project 1 --out out" \
    "cp tpl.mdb Main.mdb && sqlite3 Main.mdb \"PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; ATTACH 'rows.mdb' AS s; BEGIN; $COPY_SQL INSERT INTO reportflag VALUES ('050201', '1'); COMMIT;\" && zip -q -0 z0.zip Main.mdb" \
    "rm -rf out Main.mdb z0.zip; mkdir -p out"
"$CLI" --db rows.mdb export --project 1 --out . >/dev/null
[[ " $ONLY " == *" import "* ]] && pair "import 2×${ROWS} rows" \
    "'$CLI' --db fresh.mdb import --business 050201 基准项目.dat" \
    "unzip -q -o 基准项目.dat -d unz && sqlite3 fresh.mdb \"ATTACH 'unz/Main.mdb' AS s; BEGIN; $COPY_SQL COMMIT;\"" \
    "rm -rf fresh.mdb unz; '$CLI' --db fresh.mdb init >/dev/null"
fi

# --- preview redraw: in-process timings, repeated moves rather than repeated runs ---
PREVIEW_OUT=""
if [[ " $ONLY " == *" preview "* ]]; then
BUILD="$(dirname "$(dirname "$CLI")")"
cmake --build "$BUILD" --target preview_bench >/dev/null
PREVIEW_OUT="$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/preview_bench" 10000 "$((REPEATS * 6 + 1))" 2>/dev/null)"
fi

# --- start-up of the main window ---
# STARTUP_PROJECTS projects (default 10,000) of each business a user can choose at start, in one
# database; each run starts an editing run of one business and ends once the filled project list
# is painted. Offscreen unless QT_QPA_PLATFORM says otherwise (e.g. xcb under xvfb-run).
if [[ " $ONLY " == *" startup "* ]]; then
BIN="$(dirname "$CLI")"
cmake --build "$BIN/.." --target startup_bench startup_empty >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
N="${STARTUP_PROJECTS:-10000}"
for prog in prog prog1; do
    mkdir -p "$prog"
    cp "$BIN/datamodal.dll" "$BIN/ScanSet.INI" "$prog/"
    printf '[mdbdir]\nconnstr=%s\n' "$WORK/$prog/projects.mdb" >"$prog/mdb.ini"
    "$CLI" --db "$prog/projects.mdb" init >/dev/null
done
# Each project has one application; transfer projects a transfer row, the change family a
# change record (what the captions read). Change projects are of sub-kind "1" (一般变更).
projects_sql() {
    cat <<SQL
PRAGMA journal_mode=OFF;
PRAGMA synchronous=OFF;
BEGIN;
CREATE TEMP TABLE busi (k INTEGER PRIMARY KEY, code TEXT, remark TEXT);
INSERT INTO busi VALUES (0, '050201', NULL), (1, '050216', NULL), (2, '050214', '1'), (3, '050215', NULL),
  (4, '050209', NULL), (5, '050205', NULL);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
INSERT INTO Mine_Proj (Mine_ID, Proj_Name, busino, Remark, System_Type, pguid)
  SELECT k * $1 + i + 1, printf('贵州省某县某矿区铜多金属矿普查%05d', i + 1), code, remark, '4',
         printf('{%08d-0000-0000-0000-%012d}', k, i + 1) FROM busi, n;
INSERT INTO mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) SELECT Mine_ID, Mine_ID, Proj_Name FROM Mine_Proj;
INSERT INTO mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE)
  SELECT Mine_ID, Mine_ID, 1 + Mine_ID % 2 FROM Mine_Proj WHERE busino = '050209';
INSERT INTO mine_prospect_change_apply (ID, Mine_ID, Apply_type)
  SELECT Mine_ID, Mine_ID, 1 + Mine_ID % 3 FROM Mine_Proj WHERE busino IN ('050214', '050216', '050215');
COMMIT;
SQL
}
projects_sql "$N" | sqlite3 prog/projects.mdb >/dev/null
projects_sql 1 | sqlite3 prog1/projects.mdb >/dev/null
cat prog/projects.mdb >/dev/null
SB="${STARTUP_BENCH:-$BIN/../bench/startup_bench}" # another build's, to compare before and after
SE="$BIN/../bench/startup_empty"
pair "startup, empty window linked with our libraries" "'$SB' empty" "'$SE' empty"
# Growth: the same business with one project, run right after, gives what the N projects cost.
for b in "050201 licence" "050216 continuation" "050214 1 change" "050215 retention" "050209 transfer" \
    "050205 cancellation"; do
    pair "startup ${b##* }, $N projects" "'$SB' main prog ${b% *}" "'$SE' empty"
    g1="" gn="" c1="" cn="" dm=""
    for _ in $(seq "$REPEATS"); do
        measure "$SB" main prog ${b% *}; local_t=$T local_c=$C local_m=$M
        measure "$SB" main prog1 ${b% *}
        gn="$gn $local_t"; g1="$g1 $T"; cn="$cn $local_c"; c1="$c1 $C"; dm="$dm $((local_m - M))"
    done
    GROWTH_OUT+=("$(printf "| %-12s | %7.3f s | %7.3f s | %7.3f s | %7.3f s | %6.1f MiB |" "${b##* }" \
        "$(med "$g1")" "$(med "$gn")" "$(med "$c1")" "$(med "$cn")" "$(awk -v k="$(med "$dm")" 'BEGIN { print k / 1024 }')")")
done
fi

if ((${#ROWS_OUT[@]})); then
echo
echo "| measure | ours wall | baseline wall | wall ratio | ours CPU | baseline CPU | CPU ratio | our peak |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${ROWS_OUT[@]}"
fi
if [ "${#GROWTH_OUT[@]}" -gt 0 ]; then
    echo
    echo "| start-up of | 1 project wall | $N wall | 1 project CPU | $N CPU | peak memory growth |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${GROWTH_OUT[@]}"
fi
[ -n "$PREVIEW_OUT" ] && printf '\n%s\n' "$PREVIEW_OUT"
exit 0
