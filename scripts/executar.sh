#!/usr/bin/env bash
# Installs what is needed, builds, creates the default database when missing and starts
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
bash scripts/cria-banco-padrao.sh build/dev/bin/bibliatessar-db
exec build/dev/bin/bibliatessar "$@"
