#!/usr/bin/env bash
# Fails when the three programs' --help, their man pages and docs/CLI.md do
# not name the same options: every option one of them names must be in the
# others (the option names, from --help's text, the man page and, for
# tavrel-cli, CLI.md's sections on tavrel-cli). With VERSION, also fails
# unless each program answers --version with "NAME VERSION" and status 0
# without a display.
#   bash scripts/check-options.sh BINDIR [VERSION]
set -euo pipefail
cd "$(dirname "$0")/.."
bindir=${1:?usage: check-options.sh BINDIR [VERSION]}
version=${2:-}

options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
# The man page's text: \- is a minus, \fB and friends change the font.
man_options() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "man/$1.1" | options; }
# tavrel-cli's own sections of CLI.md (the rest describes the emulator and the
# implementation); `-- --hello` shows an argument, not an option.
cli_md_options() {
    awk '/^## Details of this implementation/ || /^## The emulator/ { skip = 1; next }
         /^## / { skip = 0 } !skip' docs/CLI.md |
        sed -E 's/(^|[^-])-- --[a-z-]*/\1/g' | options
}

compare() { # NAME-A NAME-B FILE-A FILE-B
    local missing
    if ! missing=$(diff "$3" "$4"); then
        echo "Options differ between $1 (<) and $2 (>):" >&2
        echo "$missing" | grep '^[<>]' >&2
        return 1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for program in tavrel-cli tavrel-emulator tavrel-interface; do
    if [ -n "$version" ]; then
        seen=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bindir/$program" --version 2>&1) ||
            { echo "$program --version failed: $seen" >&2; failed=1; }
        [ "$seen" = "$program $version" ] ||
            { echo "$program --version printed '$seen', not '$program $version'" >&2; failed=1; }
    fi
    if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bindir/$program" --help >"$work/$program.help" 2>"$work/$program.err"; then
        echo "$program --help failed:" >&2
        cat "$work/$program.err" >&2
        failed=1
        continue
    fi
    options <"$work/$program.help" >"$work/$program.help-options"
    man_options "$program" >"$work/$program.man-options"
    compare "$program --help" "man/$program.1" "$work/$program.help-options" \
        "$work/$program.man-options" || failed=1
done
cli_md_options >"$work/cli-md-options"
compare "tavrel-cli --help" "docs/CLI.md" "$work/tavrel-cli.help-options" "$work/cli-md-options" ||
    failed=1
[ "$failed" -eq 0 ] && echo "The options of --help, the man pages and docs/CLI.md agree${version:+; --version prints $version}."
exit "$failed"
