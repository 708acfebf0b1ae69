#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb), then stops the server.
#   scripts/with-xvfb.sh COMMAND [ARGS...]     (XVFB_SCREEN=WxHxDEPTH, default 1280x1024x24)
# Xvfb picks a free display number itself (-displayfd), so runs started side by side never race for
# the same number the way "xvfb-run -a" can (one run then talks to another's server, which goes
# away under it). -noreset: an X server resets when its last client leaves, and a program that
# closes its window and opens another (the window tests do, test after test) would otherwise knock
# on a server in the middle of its reset and find no display.
set -uo pipefail
screen="${XVFB_SCREEN:-1280x1024x24}"
tmp="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
server=$!
cleanup() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
# The server writes its display number once it accepts connections (bounded wait: a loaded machine
# can take a while to start it).
for _ in $(seq 1 600); do
    if [ -s "$tmp/display" ] && grep -q '[0-9]' "$tmp/display"; then break; fi
    if ! kill -0 "$server" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q '[0-9]' "$tmp/display"; then
    echo "with-xvfb: Xvfb gave no display within 60 s" >&2
    exit 1
fi
export DISPLAY=":$(tr -dc '0-9' < "$tmp/display")"
"$@"
status=$?
exit "$status"
