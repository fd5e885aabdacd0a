#!/usr/bin/env bash
# cmake --install --strip of the build into a scratch prefix: where each
# file goes, that the programs are stripped and small, that --help and
# --version answer without a package directory or a terminal, and that the
# launcher of a moved tree sets up the package directory and starts the
# shell there.
#   install_test.sh <build directory> <version> <largest size in bytes, 0: any>
set -uo pipefail
build=$1
version=$2
largest=$3
# shellcheck source=scratch.sh
. "$(dirname "$0")/scratch.sh"

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; exit 1; }

for file in bin/orbidex bin/tivorepa \
  lib/orbidex/orbidex lib/orbidex/rezazeva lib/orbidex/dovoziri lib/orbidex/zereruze \
  lib/orbidex/update-package-directory \
  share/orbidex/HELP.DOC share/orbidex/HOLIDAYS.DAT share/orbidex/SAMPLE.NAT \
  share/orbidex/ATLAS.DAT share/orbidex/ZODIAC.07L share/orbidex/SAMPLE.PDF \
  share/man/man1/orbidex.1.gz share/man/man1/tivorepa.1.gz share/man/man1/rezazeva.1.gz \
  share/man/man1/dovoziri.1.gz share/man/man1/zereruze.1.gz \
  share/doc/orbidex/README.md share/doc/orbidex/copyright share/doc/orbidex/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for file in bin/rezazeva bin/dovoziri bin/zereruze share/orbidex/orbidex share/orbidex/tivorepa \
  share/orbidex/zereruze share/orbidex/.debug share/orbidex/.orbidex-installed; do
  [ -e "$prefix/$file" ] && fail "$file should not be installed"
done
for program in bin/tivorepa lib/orbidex/orbidex lib/orbidex/zereruze; do
  readelf -S "$prefix/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done
for page in orbidex tivorepa; do
  gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1" ||
    fail "the manual page of $page has no title line"
done

# Asked about themselves, both answer on a pipe and touch nothing.
home=$work/home
for program in orbidex tivorepa; do
  for option in --version --help; do
    out=$(HOME=$home "$prefix/bin/$program" "$option" </dev/null 2>&1)
    status=$?
    [ $status = 0 ] || fail "$program $option exited with $status: $out"
    case "$option" in
      --version) [ "$out" = "$program $version" ] || fail "$program --version said: $out" ;;
      --help) [[ $out == *usage:\ $program* ]] || fail "$program --help said: $out" ;;
    esac
    [[ $out == *$'\033'* ]] && fail "$program $option wrote terminal controls"
  done
done
[ -e "$home" ] && fail "--help or --version made $home"

# The installed programs and the data a package directory takes.
size=$(du -scb "$prefix/bin" "$prefix/lib/orbidex" "$prefix/share/orbidex" | tail -n 1 | cut -f1)
[ "$largest" = 0 ] || [ "$size" -le "$largest" ] || fail "the installation takes $size bytes"

# A tree moved elsewhere still finds its parts; a fake shell notes where it
# started, so that no terminal is needed.
moved=$work/elsewhere
mv "$prefix" "$moved"
# shellcheck disable=SC2016  # expanded by the fake shell
printf '#!/bin/sh\necho "$PWD $*" >started\n' >"$moved/lib/orbidex/orbidex"
home=$work/person
ORBIDEX_HOME=$home "$moved/bin/orbidex" one "two words" >"$work/out" 2>&1 ||
  fail "the launcher failed: $(cat "$work/out")"
[ "$(cat "$home/started" 2>/dev/null)" = "$home one two words" ] ||
  fail "the shell did not start in $home with the arguments"
grep -q "$home" "$work/out" || fail "the first start did not say it sets up $home"
cmp -s "$moved/share/orbidex/HELP.DOC" "$home/HELP.DOC" || fail "HELP.DOC was not copied in"
for program in orbidex tivorepa zereruze; do
  [ -e "$home/$program" ] && fail "the program $program was copied into $home"
done
printf 'mine' >"$home/HOLIDAYS.DAT"
rm "$home/SAMPLE.NAT"
ORBIDEX_HOME=$home "$moved/bin/orbidex" >"$work/out" 2>&1 || fail "the second start failed"
[ "$(cat "$home/HOLIDAYS.DAT")" = mine ] || fail "the person's HOLIDAYS.DAT was overwritten"
[ -f "$home/SAMPLE.NAT" ] || fail "a missing shipped file was not copied in again"
[ -s "$work/out" ] && fail "a later start said: $(cat "$work/out")"

[ "$failures" = 0 ]
