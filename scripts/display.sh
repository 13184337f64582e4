# Sourced by scripts/run and scripts/test: starts a virtual X display of our
# own and exports DISPLAY and xvfb_pid. Xvfb picks a free display number
# itself (-displayfd), so several checkouts can start displays at once.
start_virtual_display() {
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc '0-9' <"$numfile")"
  rm -f "$numfile"
}
