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
# The test has its own timeouts; this one only stops a browser that hangs for good.
timeout --kill-after=30 900 node --test tests/web/ ||
  { rc=$?; [[ $rc == 124 ]] && echo "web-test: stopped after 15 minutes" >&2; exit $rc; }
echo "web-test: $((SECONDS - started)) s (screenshots in ${JK_WEB_SHOTS:-${JK_WEB_BUILD:-build-web}/shots})" >&2
