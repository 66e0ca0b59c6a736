# Sourced by the generator benchmarks.
# best_ms FILE COMMAND...: the best wall time in milliseconds of three runs of COMMAND,
# removing FILE (the command's output) before each run and after the last.
best_ms() {
  local file=$1
  shift
  local best=""
  for _ in 1 2 3; do
    rm -f "$file"
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    local t=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  rm -f "$file"
  echo "$best"
}
