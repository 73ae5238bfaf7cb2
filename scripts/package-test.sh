#!/usr/bin/env bash
# The .deb on a machine that has never seen the game: a minimal Debian 12 root made with
# debootstrap in a temporary folder, `apt-get install ./junction-keeper_*.deb` inside it (apt
# fetches the libraries the package names), then the installed game started headless there.
#   scripts/package-test.sh [folder holding the .deb]
# Needs root (debootstrap, chroot) and the network. The mirror is the one this machine's apt
# uses for bookworm; MIRROR=... overrides it. KEEP_ROOT=1 keeps the root for a look inside.
set -euo pipefail

dir=${1:-build-deb}
shopt -s nullglob
debs=("$dir"/junction-keeper_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "package-test: expected one junction-keeper_*.deb in $dir, found ${#debs[@]} (run make package)" >&2
  exit 2
fi
deb=${debs[0]}
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: debootstrap and chroot need root" >&2
  exit 2
fi

# The host's bookworm entries, one "URI SUITE" per line, from both source-list formats.
host_sources() {
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                                        if ($(i + 1) ~ /^bookworm/) print $i, $(i + 1) }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = ""
        for (n = 1; n <= NF; n++) {
          if ($n ~ /^Types:/) types = $n; if ($n ~ /^URIs:/) uris = $n; if ($n ~ /^Suites:/) suites = $n }
        if (types !~ /[ \t]deb([ \t]|$)/) next
        split(uris, u, /[ \t]+/); k = split(suites, s, /[ \t]+/)
        for (j = 2; j <= k; j++) if (s[j] ~ /^bookworm/) print u[2], s[j] }' "$f"
  done
}
sources=$(host_sources | awk '!seen[$0]++')
mirror=${MIRROR:-$(echo "$sources" | awk '$2 == "bookworm" { print $1; exit }')}
mirror=${mirror:-http://deb.debian.org/debian}
[ -n "${MIRROR:-}" ] && sources="$MIRROR bookworm"

root=$(mktemp -d /tmp/jk-package-test.XXXXXX)
chmod 755 "$root"  # apt inside downloads as its own user, who must reach its folders
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  if [ -n "${KEEP_ROOT:-}" ]; then echo "package-test: root kept in $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

t0=$(now)
echo "package-test: debootstrap bookworm from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
t1=$(now)

# The same suites as this machine (updates and security as well), main only: a fresh,
# up-to-date Debian 12.
echo "$sources" | awk '{ print "deb", $1, $2, "main" }' >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -q ./$name" >"$root/tmp/apt.log" 2>&1 ||
  { tail -30 "$root/tmp/apt.log" >&2; exit 1; }
t2=$(now)
echo "package-test: apt-get $(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$root/tmp/apt.log")"

echo "package-test: depends: $(in_root dpkg-query -W -f='${Depends}' junction-keeper)"
version=$(in_root junction-keeper --version)
echo "package-test: $version"
in_root mkdir -p /tmp/jk
if ! in_root junction-keeper --headless --seconds 6 --verbose --data-dir /tmp/jk --dump /tmp/jk/end.json \
    >"$root/tmp/run.log" 2>&1; then
  cat "$root/tmp/run.log" >&2
  echo "package-test: the installed game failed" >&2
  exit 1
fi
t3=$(now)
grep -q "assets from /usr/share/junction-keeper$" "$root/tmp/run.log" ||
  { cat "$root/tmp/run.log" >&2; echo "package-test: the game did not read /usr/share/junction-keeper" >&2; exit 1; }
python3 - "$root/tmp/jk/end.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
# A new player's first launch: past the logo, the age gate asks for the birth date.
if d.get("scene") != "Game" or d.get("ui", {}).get("active") != "Privacy":
    sys.exit("package-test: after 6 s the game shows scene %s, screen %s" % (d.get("scene"), d.get("ui", {}).get("active")))
EOF
[ -f "$root/tmp/jk/GameData.dat" ] || { echo "package-test: no save written" >&2; exit 1; }

echo "package-test: passed; debootstrap $(took "$t0" "$t1") s, apt-get install $(took "$t1" "$t2") s," \
     "game run $(took "$t2" "$t3") s, total $(took "$t0" "$t3") s"
