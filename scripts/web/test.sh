#!/usr/bin/env bash
# make web-test: plays build-web/ in Debian's Chromium as a touch phone (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [[ -n "${CHROMIUM:-}" ]] ||
  { echo "web-test: no chromium (make web-deps, or set CHROMIUM)" >&2; exit 1; }
[[ -f "${JK_WEB_BUILD:-build-web}/index.html" ]] || { echo "web-test: no page built (make web)" >&2; exit 1; }
# playwright-core only drives a browser: it downloads none. The lock file pins it.
installed() {
  (cd tests/web && node -e 'const want = require("./package-lock.json").packages["node_modules/playwright-core"].version;
    process.exit(require("playwright-core/package.json").version === want ? 0 : 1)' 2>/dev/null)
}
if ! installed; then
  (cd tests/web && timeout 600 npm ci --no-audit --no-fund --loglevel=error --fetch-timeout=60000 --fetch-retries=3) ||
    { echo "web-test: npm ci failed or took over 10 minutes" >&2; exit 1; }
fi
started=$SECONDS

# The page's custom banner comes from the local ad server (the native build's; CI has built
# it by now), on a free port of loopback, stopped however the test ends.
ADSERVER="${BUILD_DIR:-build}/tools/adserver/adserver"
if [[ ! -x "$ADSERVER" ]]; then
  cmake -S . -B "${BUILD_DIR:-build}" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "${BUILD_DIR:-build}" -j "${JOBS:-$(nproc)}" --target adserver >/dev/null ||
    { echo "web-test: cannot build the ad server ($ADSERVER)" >&2; exit 1; }
fi
adserver_dir="$(mktemp -d)"
adserver_pid=
stop_adserver() {
  [[ -n "$adserver_pid" ]] && kill "$adserver_pid" 2>/dev/null && wait "$adserver_pid" 2>/dev/null
  rm -rf "$adserver_dir"
}
trap stop_adserver EXIT
trap 'exit 143' INT TERM
"$ADSERVER" --port 0 --port-file "$adserver_dir/port" --mode normal --log "$adserver_dir/requests.log" \
  >"$adserver_dir/out.log" 2>&1 &
adserver_pid=$!
for _ in $(seq 100); do [[ -s "$adserver_dir/port" ]] || ! kill -0 "$adserver_pid" 2>/dev/null && break; sleep 0.05; done
[[ -s "$adserver_dir/port" ]] || { echo "web-test: the ad server did not start:" >&2; cat "$adserver_dir/out.log" >&2; exit 1; }
export JK_ADSERVER_URL="http://127.0.0.1:$(cat "$adserver_dir/port")/adb" JK_ADSERVER_LOG="$adserver_dir/requests.log"

# The test has its own timeouts; this one only stops a browser that hangs for good.
timeout --kill-after=30 900 node --test tests/web/ ||
  { rc=$?; [[ $rc == 124 ]] && echo "web-test: stopped after 15 minutes" >&2; exit $rc; }
echo "web-test: $((SECONDS - started)) s (screenshots in ${JK_WEB_SHOTS:-${JK_WEB_BUILD:-build-web}/shots})" >&2
