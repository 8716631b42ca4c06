#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/pacotes*.txt (run as root).
set -euo pipefail
cd "$(dirname "$0")"
pacotes=$(cat pacotes*.txt | sed -e 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
falta=()
for p in $pacotes; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || falta+=("$p")
done
if [ ${#falta[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${falta[@]}"
fi
