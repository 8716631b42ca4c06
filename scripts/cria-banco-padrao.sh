#!/usr/bin/env bash
# Creates the default Bible database in the data folder's Dados/ when it is missing.
#   scripts/cria-banco-padrao.sh <bibliatessar-db> [module.zip]
# Data folder: $BIBLIATESSAR_DADOS, else ${XDG_DATA_HOME:-$HOME/.local/share}/BibliaTessar.
# Module: the one given, else ../shared/biblias/PorBLivre.zip beside the repository.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "Uso: $0 <caminho do bibliatessar-db> [módulo.zip]" >&2
  exit 2
fi
ferramenta=$1
raiz=$(cd "$(dirname "$0")/.." && pwd)
modulo=${2:-$raiz/../shared/biblias/PorBLivre.zip}
dados=${BIBLIATESSAR_DADOS:-${XDG_DATA_HOME:-$HOME/.local/share}/BibliaTessar}
destino=$dados/Dados

if [ -e "$destino/BibliaTessar.db" ]; then
  echo "O banco já existe: $destino/BibliaTessar.db"
  exit 0
fi
if [ ! -x "$ferramenta" ]; then
  echo "Ferramenta não encontrada: $ferramenta" >&2
  exit 1
fi
if [ ! -e "$modulo" ]; then
  echo "Módulo não encontrado: $modulo" >&2
  exit 1
fi
# syscfn.db holds nothing of its own: replacing a leftover one is safe, the Bible database is
# only ever created here.
exec "$ferramenta" --modulo "$modulo" --destino "$destino" --substituir
