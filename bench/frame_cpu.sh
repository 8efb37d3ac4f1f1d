#!/usr/bin/env bash
# The built game under Xvfb as a player runs it (paced, no fixed frame time):
# processor time per second of wall time (100 % = one core) and frames per second,
# in the main menu and in level 1 in an 800 x 600 window, and in the menu full
# screen at 1920 x 1080. The frame rate comes from the game's "frame" log channel
# through the log viewer; the processor time from /proc/PID/stat.
#   bench/frame_cpu.sh [PROGRAM_FOLDER] [SECONDS]     (default build/game, 10)
# With FRAME_CPU_SHOTS=FOLDER (and imagemagick's import) each phase's screen is kept there.
# Goal on the project's machines: at most 10 % in the menu, 15 % in level 1,
# 60 frames per second full screen.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "${1:-$here/build/game}" && pwd)
seconds=${2:-10}
tools=$(cd "$game/../tools" 2>/dev/null && pwd || true)
viewer=$tools/tracesink
[ -x "$game/gloamrun" ] && [ -x "$viewer" ] || { echo "build first: no $game/gloamrun or $viewer" >&2; exit 2; }

if [ -z "${FRAME_CPU_INNER:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
    { echo "needs xvfb-run (xvfb) and xdotool" >&2; exit 2; }
  FRAME_CPU_INNER=1 exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$game" "$seconds"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$viewer" > "$work/log.txt" 2>/dev/null &
pids+=($!)
sleep 0.5

ticks=$(getconf CLK_TCK)
cpu_ticks() { # utime + stime of a process
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# measure NAME PID: CPU share and the mean of the fps lines logged meanwhile.
measure() {
  local name=$1 pid=$2 lines0 t0 c0 t1 c1
  lines0=$(wc -l < "$work/log.txt")
  t0=$(date +%s.%N); c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(date +%s.%N); c1=$(cpu_ticks "$pid")
  tail -n +"$((lines0 + 1))" "$work/log.txt" | awk -v name="$name" -v c0="$c0" -v c1="$c1" \
      -v t0="$t0" -v t1="$t1" -v tk="$ticks" '
    /^fps / { sum += $2; n++ }
    END { printf "%-34s CPU %5.1f %% of a core   %5.1f frames per second\n",
                 name, 100 * (c1 - c0) / tk / (t1 - t0), n ? sum / n : 0 }'
  if [ -n "${FRAME_CPU_SHOTS:-}" ] && command -v import >/dev/null; then
    import -window root "$FRAME_CPU_SHOTS/bench-${name//[^a-z0-9]/-}.png"
  fi
}

start_game() { # switches...
  "$game/gloamrun" /log:frame "$@" > "$work/game.txt" 2>&1 &
  pids+=($!)
  game_pid=$!
  sleep 4 # start-up and the first frames
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}

start_game -w
measure "window 800x600, main menu" "$game_pid"
# P starts level 1; Space dismisses its opening story so that play runs.
# No window manager: give the window the keyboard directly.
xdotool search --name "Quorvane - Gloamrun" windowfocus 2>/dev/null || true
xdotool key p
sleep 2
xdotool key space
sleep 1
measure "window 800x600, level 1" "$game_pid"
stop_game

rm -f "$XDG_DATA_HOME/Brellik/Quorvane/vantor.cfg"
start_game -f
measure "full screen 1920x1080, main menu" "$game_pid"
stop_game
grep -m1 "GfxRenderer uses" "$work/log.txt" || true
