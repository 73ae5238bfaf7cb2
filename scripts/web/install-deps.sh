#!/usr/bin/env bash
# Installs what the browser build and its test need on a fresh Debian machine, unattended:
# emscripten, Chromium, the tools that fetch and unpack Debian's library sources, and the
# header-only libraries the game compiles in. Safe to run again: only what is missing is
# installed. Node.js and npm come with the machine; Debian's are installed only if absent.
set -euo pipefail

PACKAGES=(emscripten chromium cmake pkg-config dpkg-dev make perl xz-utils nlohmann-json3-dev libstb-dev ca-certificates)
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "web-deps: installing ${missing[*]}" >&2
SUDO=""
[[ "$(id -u)" -eq 0 ]] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# A stalled mirror fails within minutes instead of holding the run until CI's own limit.
APT_OPTS=(-o Acquire::Retries=3 -o Acquire::http::Timeout=60 -o Acquire::https::Timeout=60)
timeout 600 $SUDO apt-get "${APT_OPTS[@]}" update -qq ||
  { echo "web-deps: apt-get update failed or took over 10 minutes" >&2; exit 1; }
timeout 1800 $SUDO apt-get "${APT_OPTS[@]}" install -y -qq --no-install-recommends "${missing[@]}" ||
  { echo "web-deps: installing ${missing[*]} failed or took over 30 minutes" >&2; exit 1; }
