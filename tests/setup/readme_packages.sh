#!/usr/bin/env bash
# readme_packages.sh SOURCE: the README's table of Debian packages names, row
# by row, the sets of tools/install-deps (build, test, deb, bench, ci), so
# that the one package list and what the README says of it stay the same.
set -euo pipefail
src=${1:?source folder}
readme=$(sed -n '/^| for | Debian packages |$/,/^$/p' "$src/README.md" | sed -n 's/^|.*| `\([^`]*\)` |$/\1/p')
sets=$("$src/tools/install-deps" list)
if [ "$readme" != "$sets" ]; then
  echo "FAILED: the README's table of packages differs from tools/install-deps (< README, > install-deps):" >&2
  diff <(printf '%s\n' "$readme") <(printf '%s\n' "$sets") >&2
  exit 1
fi
echo "the README names the packages of tools/install-deps, set by set"
