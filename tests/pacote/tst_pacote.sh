#!/usr/bin/env bash
# The Debian package: made from this build folder, unpacked into a temporary root, checked with
# the distribution's own validators, and the installed program started from that root with a
# fresh data folder up to its main window, where it opens a help page and writes a report.
#   tst_pacote.sh <build folder> <source folder> <version>
set -euo pipefail
build=$1
fonte=$2
versao=$3
id=br.com.bibliatessar.BibliaTessar

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

# The package needs the default database, built from the Bible module when it is there.
if [ ! -e "$build/bin/Dados/BibliaTessar.db" ]; then
  echo "Sem o banco padrão em $build/bin/Dados (módulo ausente): teste pulado."
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; falha "cpack -G DEB"; }
deb=$tmp/cpack/bibliatessar_${versao}_amd64.deb
[ -f "$deb" ] || { ls "$tmp/cpack"; falha "pacote $deb não criado"; }

# Dependencies computed from the binaries, plus the Qt plugins no binary names.
depende=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libsword libsodium libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -q "$d" <<<"$depende" || falha "Depends sem $d: $depende"
done

# The package's files, checked by the tools a distribution uses.
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log"; falha "lintian"; }

raiz=$tmp/raiz
dpkg -x "$deb" "$raiz"
share=$raiz/usr/share/bibliatessar
for f in usr/bin/bibliatessar usr/bin/bibliatessar-db usr/lib/bibliatessar/liborvane.so \
  usr/share/bibliatessar/parametros.ini usr/share/bibliatessar/Dados/BibliaTessar.db \
  usr/share/bibliatessar/Dados/syscfn.db usr/share/bibliatessar/ajuda/index.html \
  usr/share/bibliatessar/Relatorios/Internos/TrechoBiblia.rtm usr/share/bibliatessar/Relatorios/Templates/Azul.rtm \
  usr/share/doc/bibliatessar/copyright usr/share/doc/bibliatessar/changelog.gz \
  usr/share/man/man1/bibliatessar.1.gz usr/share/man/man1/bibliatessar-db.1.gz \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/16x16/apps/$id.png \
  usr/share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$raiz/$f" ] || falha "o pacote não tem /$f"
done
grep -q "Diego Santos, Mario Sérgio & Marco Teles" "$raiz/usr/share/doc/bibliatessar/copyright" ||
  falha "copyright sem a atribuição da Bíblia Livre"
desktop-file-validate "$raiz/usr/share/applications/$id.desktop" || falha "desktop-file-validate"
appstreamcli validate --no-net "$raiz/usr/share/metainfo/$id.metainfo.xml" || falha "appstreamcli validate"
# The metadata, its menu entry and its icon found together, as a software centre looks for them.
appstreamcli validate-tree --no-net "$raiz" || falha "appstreamcli validate-tree"
# The screenshots the metadata shows are the ones kept in docs/capturas.
for c in $(grep -o '<image>[^<]*</image>' "$raiz/usr/share/metainfo/$id.metainfo.xml" | sed 's|</image>||; s|.*/||'); do
  [ -f "$fonte/docs/capturas/$c" ] || falha "captura $c não está em docs/capturas"
done

# The installed database tool reads the installed parameters (the database password).
"$raiz/usr/bin/bibliatessar-db" --help >/dev/null || falha "bibliatessar-db --help"
set +e
"$raiz/usr/bin/bibliatessar-db" --modulo "$tmp/nenhum.zip" --destino "$tmp/bancos" 2>"$tmp/db.log"
codigo=$?
set -e
[ "$codigo" = 1 ] && grep -q '^Erro:' "$tmp/db.log" || { cat "$tmp/db.log"; falha "bibliatessar-db saiu com $codigo"; }

# A new user: nothing but an empty home; the data folder comes from XDG_DATA_HOME.
unset BIBLIATESSAR_DADOS
export HOME=$tmp/casa XDG_DATA_HOME=$tmp/casa/dados XDG_CONFIG_HOME=$tmp/casa/config \
  XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen BIBLIATESSAR_VERIFICACAO=$tmp/verificacao
mkdir -p "$HOME" "$BIBLIATESSAR_VERIFICACAO"
mkdir -m 700 "$XDG_RUNTIME_DIR"
set +e
timeout 180 "$raiz/usr/bin/bibliatessar" >"$tmp/programa.log" 2>&1
codigo=$?
set -e
cat "$BIBLIATESSAR_VERIFICACAO/verificacao.txt" 2>/dev/null || true
[ "$codigo" = 0 ] || { cat "$tmp/programa.log"; falha "o programa instalado saiu com $codigo"; }

dados=$XDG_DATA_HOME/BibliaTessar
[ -f "$dados/Config.ini" ] || falha "sem $dados/Config.ini"
for b in BibliaTessar.db syscfn.db; do
  # The installed database is the only one there is: the copy comes from it.
  [ -f "$dados/Dados/$b" ] || falha "sem $dados/Dados/$b"
  [ "$(stat -c %a "$dados/Dados/$b")" = 600 ] || falha "$b não é só do dono"
done
[ "$(stat -c %a "$dados")" = 700 ] || falha "a pasta de dados não é só do dono"

v=$BIBLIATESSAR_VERIFICACAO/verificacao.txt
grep -qx "programa $share/" "$v" || falha "o programa não usou $share/"
grep -q "^ajuda ok $share/ajuda/[a-z]*\.html$" "$v" || falha "página de ajuda"
grep -q "^relatorio ok $share/Relatorios/Internos/TrechoBiblia.rtm" "$v" || falha "relatório"
paginas=$(pdfinfo "$BIBLIATESSAR_VERIFICACAO/relatorio.pdf" | sed -n 's/^Pages: *//p')
[ "${paginas:-0}" -ge 1 ] || falha "PDF do relatório sem páginas"
echo "Pacote $(basename "$deb") verificado."
