#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or KELVO_SANITIZE_BUILD_DIR) and runs every test there.
# A sanitizer report fails the process that raised it, and so its test.
# Reports raised inside Debian's system libraries are suppressed by the files
# in scripts/sanitizers/, which name only those libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KELVO_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
supp="$root/scripts/sanitizers"
"$root/scripts/deps.sh"
KELVO_BUILD_DIR="$build" "$root/scripts/build.sh" -DKELVO_SANITIZE=ON -DKELVO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every process the tests start (the program, its helpers, the link
# programs) inherits these, test discovery included.
# intercept_tls_get_addr=0: the leak check leaves the thread-local blocks of
# libraries loaded with dlopen unscanned. The tests load and unload
# libPexo.so, and LeakSanitizer's own thread (of GCC 12) crashes at the
# process's end reading the block of a library already unloaded.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0:detect_odr_violation=0:intercept_tls_get_addr=0:suppressions=$supp/asan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
cd "$build"
jobs=$(( $(nproc 2>/dev/null || echo 2) ))
# Each test's time limit is already raised in this build (cmake/Kelvo.cmake):
# ctest's --timeout would not reach tests that carry their own.
ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@"
