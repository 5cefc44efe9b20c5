#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the project needs, only those that are missing.
# The lists are tools/deps/*.txt (one package a line, # starts a comment);
# pass list names (without .txt) to install only those. Says nothing when
# everything is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=($(cd "$here/deps" && ls *.txt | sed 's/\.txt$//'))

wanted=()
for l in "${lists[@]}"; do
  while read -r pkg _; do
    [ -n "$pkg" ] && [ "${pkg:0:1}" != "#" ] && wanted+=("$pkg")
  done < "$here/deps/$l.txt"
done

# One query for every package: a query per package costs a tenth of a
# second each. Names dpkg does not know are left out of its answer.
declare -A installed
while read -r pkg status; do
  [ "$status" = "install ok installed" ] && installed[$pkg]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)

missing=()
for pkg in "${wanted[@]}"; do
  [ -n "${installed[$pkg]:-}" ] || { missing+=("$pkg"); installed[$pkg]=1; }   # named once
done

[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
