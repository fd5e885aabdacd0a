#!/usr/bin/env bash
# scripts/run bringing a package directory up to date from a fake build:
# what it updates, what of the user's it keeps, and that a run killed while
# it moves a file in leaves a record that still counts the file as shipped.
#   run_install_test.sh <path of scripts/run>
set -uo pipefail
run=$1
update=$(dirname "$run")/update-package-directory
# shellcheck source=scratch.sh
. "$(dirname "$0")/scratch.sh"
expect_text() {  # file, expected contents
  if [ ! -f "$1" ] || [ -L "$1" ] || [ "$(cat "$1")" != "$2" ]; then fail "$1 should hold \"$2\""; fi
}

# A tree laid out as the repository's: scripts/run, a scripts/build that
# builds nothing, and build/package with a fake shell that notes its start.
top=$work/top
home=$work/home
package=$top/build/package
mkdir -p "$top/scripts" "$package" "$work/bin"
cp "$run" "$update" "$top/scripts/"
printf '#!/bin/sh\n' >"$top/scripts/build"
# shellcheck disable=SC2016  # expanded by the fake shell
printf '#!/bin/sh\necho "$PWD $*" >started\n' >"$package/orbidex"
chmod +x "$top/scripts/run" "$top/scripts/build" "$package/orbidex"
ship() { for name in "$@"; do printf '%s' "$version" >"$package/$name"; done; }
run_it() { ORBIDEX_HOME=$home "$top/scripts/run" "$@" 2>"$work/stderr"; }

# A fresh directory gets everything, and the shell starts in it.
version=v1
ship HELP.DOC HOLIDAYS.DAT DANGLING.DOC LINKED.DOC SUB.DOC
run_it one "two words" || fail "the first run failed: $(cat "$work/stderr")"
for name in HELP.DOC HOLIDAYS.DAT DANGLING.DOC LINKED.DOC SUB.DOC; do expect_text "$home/$name" v1; done
expect_text "$home/started" "$home one two words"

# What the user changed or put at a shipped name stays, each link and
# directory with one line saying so; untouched files are updated.
printf 'mine' >"$home/HOLIDAYS.DAT"
rm "$home/DANGLING.DOC" "$home/LINKED.DOC" "$home/SUB.DOC"
ln -s "$work/nowhere" "$home/DANGLING.DOC"
printf 'v1' >"$work/outside"
ln -s "$work/outside" "$home/LINKED.DOC"
mkdir "$home/SUB.DOC"
version=v2
ship HELP.DOC HOLIDAYS.DAT DANGLING.DOC LINKED.DOC SUB.DOC
run_it || fail "a run with the user's link and directory failed: $(cat "$work/stderr")"
expect_text "$home/HELP.DOC" v2
expect_text "$home/HOLIDAYS.DAT" mine
if [ "$(readlink "$home/DANGLING.DOC")" != "$work/nowhere" ] || [ -e "$work/nowhere" ]; then
  fail "the dangling link was replaced or followed"
fi
[ "$(readlink "$home/LINKED.DOC")" = "$work/outside" ] || fail "the link was replaced"
expect_text "$work/outside" v1
[ -d "$home/SUB.DOC" ] || fail "the directory was replaced"
for name in DANGLING.DOC LINKED.DOC SUB.DOC; do
  [ "$(grep -c "$home/$name" "$work/stderr")" = 1 ] || fail "no single line for $name"
done
[ "$(wc -l <"$work/stderr")" = 3 ] || fail "stray lines: $(cat "$work/stderr")"

# A run killed just before or just after it moves a new HELP.DOC in: the
# next run still knows the file as shipped and updates it. A directory of
# plain installed files, so that nothing else holds the update back.
home=$work/killed
run_it || fail "the install into a second directory failed: $(cat "$work/stderr")"
real_mv=$(command -v mv)
for moment in before after; do
  cat >"$work/bin/mv" <<KILLER
#!/bin/sh
# The run is killed; this mv, its child, goes on unless it stops.
case "\$*" in *orbidex-new*) [ $moment = before ] && kill -9 \$PPID && exit 1 ;; esac
"$real_mv" "\$@"
case "\$*" in *orbidex-new*) kill -9 \$PPID ;; esac
KILLER
  chmod +x "$work/bin/mv"
  version=$moment-killed
  ship HELP.DOC
  PATH=$work/bin:$PATH run_it && fail "the run to be killed $moment the move went through"
  version=$moment-next
  ship HELP.DOC
  run_it || fail "the run after one killed $moment the move failed: $(cat "$work/stderr")"
  expect_text "$home/HELP.DOC" "$moment-next"
  [ "$(grep -c '  HELP.DOC$' "$home/.orbidex-installed")" = 1 ] ||
    fail "the record of HELP.DOC after a kill $moment the move: $(cat "$home/.orbidex-installed")"
done
leftovers=$(find "$home" -name '*.orbidex-new' -o -name '*.tmp')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

[ "$failures" = 0 ]
