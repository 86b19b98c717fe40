#!/usr/bin/env bash
# A compiler launcher that records what each unit cost: appends
# "<user s> <sys s> <wall s> <object>" to the log named first, then runs the
# compiler command that follows. Used by tools/measure_build.sh.
log="$1"; shift
object=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "-o" ]; then object="${args[$((i + 1))]}"; fi
done
times="$(mktemp)"
/usr/bin/time -f "%U %S %e" -o "$times" "$@"
rc=$?
echo "$(tail -1 "$times") $object" >>"$log"
rm -f "$times"
exit $rc
