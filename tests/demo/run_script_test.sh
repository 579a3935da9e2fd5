#!/usr/bin/env bash
# scripts/run on a machine without a display and with the placeholder deployment: it starts the
# demo service, says how to log in, starts the program under Xvfb, and stops the service when
# the program is stopped.
#   run_script_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
for program in "$build/src/erp-desktop" "$build/demo/erp-demo-service"; do
  if [ ! -x "$program" ]; then
    echo "not built: $program"
    exit 77
  fi
done
if ! grep -q 'REPLACE-ME' "$src/assets/deployment.json"; then
  echo "the deployment holds real values: scripts/run starts no demo service"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/demo.sqlite"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$work" ERP_RUN_SKIP_BUILD=1 \
  ERP_RUN_BUILD_DIR="$build" ERP_DEMO_DATA="$data" timeout 10 "$src/scripts/run" >"$work/out" 2>&1 &
run_pid=$!

# The name of a process (its first 15 characters), without starting one.
comm_of() {
  local comm=""
  { read -r comm <"$1/comm"; } 2>/dev/null
  printf '%s' "$comm"
}

# A picture of the virtual screen a few seconds in (the login screen), kept as a test artefact
# when xwd is there: the program's environment names the screen Xvfb gave it.
shot() {
  command -v xwd >/dev/null || return 0
  local f environ display="" xauthority=""
  for f in /proc/[0-9]*; do
    [ "$(comm_of "$f")" = erp-desktop ] || continue
    environ=$( (tr '\0' '\n' <"$f/environ") 2>/dev/null) || continue
    grep -qxF "ERP_DEMO_DATA=$data" <<<"$environ" || continue
    grep -q '^DISPLAY=' <<<"$environ" || continue
    display=$(sed -n 's/^DISPLAY=//p' <<<"$environ")
    xauthority=$(sed -n 's/^XAUTHORITY=//p' <<<"$environ")
    break
  done
  [ -n "$display" ] || return 0
  mkdir -p "$build/artefacts"
  DISPLAY=$display XAUTHORITY=$xauthority xwd -root -silent >"$work/screen.xwd" 2>/dev/null &&
    python3 "$src/tests/demo/xwd_to_png.py" "$work/screen.xwd" "$build/artefacts/scripts_run_demo.png" &&
    echo "picture of the screen: $build/artefacts/scripts_run_demo.png"
}
sleep 6
shot
wait "$run_pid"
status=$?
cat "$work/out"
fail() {
  echo "FAILED: $*"
  exit 1
}
# Still running when the time ran out: the program had reached its event loop.
[ "$status" -eq 124 ] || fail "scripts/run ended with $status before the time-out"
grep -q 'starting the program under Xvfb' "$work/out" || fail "the program was not started under Xvfb"
[ "$(grep -c 'log in as 13800000001 .* demo1234' "$work/out")" -eq 1 ] || fail "no single line naming the account"
grep -q "records are in $data" "$work/out" || fail "the line does not name the database"
log=$(ls "$work"/erp-demo-service.*.log 2>/dev/null | head -n 1)
[ -n "$log" ] && grep -q '^erp-demo-service listening on http://127.0.0.1:' "$log" || fail "the service did not start"
[ -s "$data" ] || fail "the service made no database"
# The service was stopped with the program.
service_running() {
  local f
  for f in /proc/[0-9]*; do
    [ "$(comm_of "$f")" = erp-demo-servic ] || continue
    { tr '\0' ' ' <"$f/cmdline" | grep -qF -- "--data $data"; } 2>/dev/null && return 0
  done
  return 1
}
for _ in $(seq 1 50); do
  service_running || break
  sleep 0.1
done
service_running && fail "the demo service is still running"
echo "scripts/run started and stopped the demo service with the program"
