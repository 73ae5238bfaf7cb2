#!/usr/bin/env bash
# make web-test: plays build-web/ in Debian's Chromium as a touch phone (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || [[ -n "${CHROMIUM:-}" ]] ||
  { echo "web-test: no chromium (apt-get install chromium)" >&2; exit 1; }
# playwright-core only drives a browser: it downloads none.
if [[ ! -d tests/web/node_modules/playwright-core ]]; then
  (cd tests/web && npm install --no-audit --no-fund --silent)
fi
started=$SECONDS
node --test tests/web/
echo "web-test: $((SECONDS - started)) s" >&2
