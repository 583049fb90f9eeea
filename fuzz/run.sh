#!/bin/sh
# Runs one fuzz target of the fuzz build (make fuzz) on a copy of its seeds:
#   fuzz/run.sh NAME SECONDS [more libFuzzer options]
# A target's inputs may be as long as its seeds need: the two that open whole documents get
# room for pages near the page-size limit.
set -e
name=$1
seconds=${2:-60}
shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD:-$here/../build-fuzz}
case $name in
  load_document) max_len=48000 ;;
  normalize_markup) max_len=80000 ;;
  *) # at least 4 KB, and room for the largest seed
     max_len=$(find "$here/corpus/$name" -type f -printf '%s\n' | sort -n | tail -1)
     [ "${max_len:-0}" -lt 4096 ] && max_len=4096 ;;
esac
work=$(mktemp -d)
cp -r "$here/corpus/$name/." "$work/"
trap 'rm -rf "$work"' EXIT
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/fuzz/fuzz_$name" -max_len=$max_len -max_total_time="$seconds" -print_final_stats=1 \
  "$@" "$work"
