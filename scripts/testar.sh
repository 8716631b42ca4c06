#!/usr/bin/env bash
# Installs what is needed, builds and runs every test. The tests that need a PostgreSQL server
# run on a throwaway cluster started here and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instalar-dependencias.sh
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
eval "$(bash scripts/postgres-teste.sh start)"
trap 'bash scripts/postgres-teste.sh stop' EXIT
ctest --preset dev -j"$(nproc)"
