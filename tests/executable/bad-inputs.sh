#!/bin/sh
# Runs the game on one bad input and checks that it ends as it should: the
# expected exit status (a one-line reason on stderr when it is not 0), never
# a signal and never a hang.
# usage: bad-inputs.sh RIDGEWAY CASE (from the source folder)
set -u
game="$1"
case="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
run="--headless --no-render --data-dir $data --log-level 1"
level="--scene 02-first-hill"

scene() { # NAME TEXT: a scene file in the work folder
    printf '%s' "$2" >"$work/$1"
}
deep() { # N: an array nested N deep
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "["; for (i = 0; i < n; i++) printf "]" }'
}

expected=0
args=""
limit=unlimited
case "$case" in
fixed-dt-huge) expected=2 args="$run $level --frames 5 --fixed-dt 1e30" ;;
fixed-dt-tiny) expected=2 args="$run $level --seconds 1 --fixed-dt 1e-30" ;;
resolution-int-max) expected=2 args="--headless $level --frames 1 --resolution 2147483647x2147483647" ;;
resolution-huge-screenshot)
    expected=2 args="--headless $level --frames 1 --resolution 100000x100000 --screenshot $work/shot.png" ;;
input-dev-zero) expected=1 args="$run $level --frames 1 --input /dev/zero" ;;
scene-link-to-dev-zero)
    ln -s /dev/zero "$work/zero.scene.json"
    expected=1 args="$run --frames 1 --scene $work/zero.scene.json" ;;
scene-number-beyond-double)
    scene big.scene.json '{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}'
    expected=1 args="$run --frames 1 --scene $work/big.scene.json" ;;
scene-nested-100000-deep)
    deep 100000 >"$work/deep.scene.json"
    expected=1 args="$run --frames 1 --scene $work/deep.scene.json" ;;
input-number-beyond-double)
    scene taps.input.json '{"events": [{"t": 1e999, "pointer": 0, "phase": "down", "x": 1, "y": 1}]}'
    expected=1 args="$run $level --frames 1 --input $work/taps.input.json" ;;
prefab-includes-itself)
    mkdir -p "$work/prefabs"
    scene prefabs/self.prefab.json "{\"objects\": [{\"name\": \"S\", \"children\": [{\"prefab\": \"$work/prefabs/self.prefab.json\"}]}]}"
    scene cycle.scene.json "{\"objects\": [{\"prefab\": \"$work/prefabs/self.prefab.json\"}, {\"name\": \"Rest\"}]}"
    expected=0 args="$run --frames 2 --scene $work/cycle.scene.json" ;;
settings-nested-deep)
    { printf '{"highestLevel": '; deep 100000; printf '}'; } >"$data/settings.json"
    # From the boot scene, which saves the level it loads.
    expected=0 args="$run --frames 200" ;;
settings-stale-temporary)
    printf '{"highestLevel": 3}' >"$data/settings.json"
    printf '{"highestLev' >"$data/settings.json.tmp"
    expected=0 args="$run $level --frames 5" ;;
data-dir-is-a-file)
    touch "$work/file"
    expected=3 args="--headless --no-render --data-dir $work/file --log-level 1 $level --frames 5" ;;
file-size-limit) expected=3 args="$run $level --frames 5" limit=0 ;;
sigterm)
    # shellcheck disable=SC2086
    "$game" $run $level --seconds 100000 >/dev/null 2>"$work/stderr" &
    pid=$!
    # The level saves as it starts, so the file shows the loop is running:
    # on a loaded machine a fixed pause may end before the game is up.
    tries=0
    while [ ! -s "$data/settings.json" ] && [ "$tries" -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    sleep 0.5
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "ended with status $status after SIGTERM"
        exit 1
    fi
    grep -q '"highestLevel"' "$data/settings.json" || { echo "the settings are not whole"; exit 1; }
    exit 0 ;;
*)
    echo "unknown case $case"
    exit 1 ;;
esac

# The limit binds the game alone; its stderr goes through a pipe, which no
# file-size limit stops.
# shellcheck disable=SC2086
{
    (ulimit -f "$limit" && exec timeout 120 "$game" $args 2>&3 >/dev/null)
    echo $? >"$work/status"
} 3>&1 | cat >"$work/stderr"
status=$(cat "$work/status")
if [ "$status" -ne "$expected" ]; then
    echo "exit status $status, expected $expected; stderr:"
    head -c 2000 "$work/stderr"
    exit 1
fi
if [ "$expected" -ne 0 ] && ! head -n 1 "$work/stderr" | grep -q '^ridgeway: '; then
    echo "no one-line reason on stderr:"
    head -c 2000 "$work/stderr"
    exit 1
fi
case "$case" in
settings-nested-deep) [ -f "$data/settings.json.unreadable" ] || { echo "the file was not moved aside"; exit 1; } ;;
settings-stale-temporary) [ ! -e "$data/settings.json.tmp" ] || { echo "the temporary file is still there"; exit 1; } ;;
esac
exit 0
