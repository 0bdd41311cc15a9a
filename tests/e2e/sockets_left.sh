#!/usr/bin/env bash
# sockets_left.sh setup|check TAG: the tmux sockets the end-to-end tests of one build folder
# leave behind. setup clears those of an earlier, interrupted run; check fails when the
# tests of this run left any.
set -euo pipefail
mode=$1 tag=$2
dir="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
shopt -s nullglob
left=("$dir"/ludrix-e2e-"$tag"-*)
case $mode in
setup)
    for s in "${left[@]}"; do
        tmux -S "$s" kill-server 2>/dev/null || true
        rm -f "$s"
    done
    ;;
check)
    if [ ${#left[@]} -ne 0 ]; then
        echo "FAIL: the end-to-end tests left tmux sockets behind:" >&2
        printf '  %s\n' "${left[@]}" >&2
        exit 1
    fi
    echo "no tmux socket left in $dir"
    ;;
*)
    echo "usage: sockets_left.sh setup|check TAG" >&2
    exit 2
    ;;
esac
