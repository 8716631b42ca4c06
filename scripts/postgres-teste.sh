#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: initdb into a temporary folder, listening only on
# a Unix socket inside that folder, owned by an unprivileged account.
#
#   eval "$(bash scripts/postgres-teste.sh start)"   # exports BT_POSTGRES_TESTE and BT_POSTGRES_PASTA
#   bash scripts/postgres-teste.sh stop               # stops the cluster of BT_POSTGRES_PASTA, removes it
#
# BT_POSTGRES_TESTE holds libpq connection parameters (host=<socket folder> port=... user=...);
# tests that need the server skip when it is not set.
set -euo pipefail

acao=${1:-}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "postgres-teste: PostgreSQL não está instalado (pacote postgresql)." >&2
  exit 1
fi
porta=${BT_POSTGRES_PORTA:-55432}
usuarioBanco=bt

# initdb refuses to run as root: the cluster belongs to an unprivileged account.
como() {
  if [ "$(id -u)" = 0 ]; then
    local conta=postgres
    id "$conta" >/dev/null 2>&1 || conta=nobody
    runuser -u "$conta" -- "$@"
  else
    "$@"
  fi
}

case "$acao" in
start)
  pasta=$(mktemp -d /tmp/bt-postgres.XXXXXX)
  chmod 755 "$pasta"
  if [ "$(id -u)" = 0 ]; then
    conta=postgres
    id "$conta" >/dev/null 2>&1 || conta=nobody
    chown "$conta" "$pasta"
  fi
  como "$bin/initdb" -D "$pasta/dados" -U "$usuarioBanco" -A trust -E UTF8 --locale=C.UTF-8 \
    >"$pasta/initdb.log" 2>&1 || { cat "$pasta/initdb.log" >&2; exit 1; }
  # No TCP at all: the socket in the private folder is the only way in.
  como "$bin/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -w -s \
    -o "-c listen_addresses='' -k $pasta -p $porta -c fsync=off -c full_page_writes=off" start \
    >&2 || { cat "$pasta/servidor.log" >&2; exit 1; }
  psql=("$bin/psql" -X -q -t -A -h "$pasta" -p "$porta" -U "$usuarioBanco" -d postgres)
  # What the program's schema needs from the server: unaccent and ICU's Portuguese collation.
  if [ "$("${psql[@]}" -c "select count(*) from pg_available_extensions where name = 'unaccent'")" != 1 ]; then
    echo "postgres-teste: a extensão unaccent não está disponível." >&2
    como "$bin/pg_ctl" -D "$pasta/dados" -m immediate -s stop || true
    exit 1
  fi
  if ! "${psql[@]}" -c "create collation pg_temp.teste_pt (provider = icu, locale = 'pt-BR'); \
                         select 'é' < 'f' collate pg_temp.teste_pt" >/dev/null 2>&1; then
    echo "postgres-teste: o servidor não tem a colação ICU portuguesa." >&2
    como "$bin/pg_ctl" -D "$pasta/dados" -m immediate -s stop || true
    exit 1
  fi
  echo "export BT_POSTGRES_PASTA='$pasta'"
  echo "export BT_POSTGRES_TESTE='host=$pasta port=$porta user=$usuarioBanco'"
  ;;
stop)
  pasta=${BT_POSTGRES_PASTA:-}
  if [ -z "$pasta" ] || [ ! -d "$pasta/dados" ]; then
    echo "postgres-teste: BT_POSTGRES_PASTA não aponta para um cluster de teste." >&2
    exit 1
  fi
  como "$bin/pg_ctl" -D "$pasta/dados" -m fast -s stop || true
  rm -rf "$pasta"
  ;;
*)
  echo "uso: $0 start|stop" >&2
  exit 2
  ;;
esac
