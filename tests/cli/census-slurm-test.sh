#!/usr/bin/env bash
# scripts/census-slurm on a single-node Slurm started here from Debian's packages: orders 16..18
# in 4 shards and a merge job give what one process gives. The daemons run as root with their own
# ports, munge socket and files in a scratch folder, and are stopped by their pid files at the end.
# Arguments: the quenlor-cli program and scripts/census-slurm. Exit 77 (skipped) without Slurm.
set -euo pipefail
cli=$(realpath "$1")
submit=$(realpath "$2")
skip() { echo "SKIPPED: $*"; exit 77; }
for program in slurmctld slurmd sbatch sinfo munged; do
  command -v "$program" > /dev/null || [ -x "/usr/sbin/$program" ] ||
    skip "$program is missing (Debian packages slurm-wlm and munge; scripts/install-deps installs them)"
done
[ "$(id -u)" -eq 0 ] || skip "the test Slurm runs its daemons as root, and this is not root"
id munge > /dev/null 2>&1 || skip "no munge user (Debian package munge)"
export PATH=$PATH:/usr/sbin

work=$(mktemp -d /tmp/quenlor-slurm.XXXXXX)
chmod 711 "$work"
stop() {
  for daemon in slurmd slurmctld munged; do
    [ -s "$work/$daemon.pid" ] || continue
    pid=$(cat "$work/$daemon.pid")
    kill "$pid" 2> /dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log "$work"/census/*.log; do [ -f "$log" ] && { echo "== $log"; tail -20 "$log"; }; done >&2
  exit 1
}

# munge with its own key and socket, as the munge user.
mkdir -p "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chown -R munge:munge "$work/munge"
chmod 700 "$work/munge"
chmod 400 "$work/munge/munge.key"
socket=$work/munge/munge.sock
runuser -u munge -- munged --force --socket="$socket" --key-file="$work/munge/munge.key" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" --seed-file="$work/munge/seed" ||
  fail "munged did not start"
for _ in $(seq 50); do [ -s "$work/munge/munged.pid" ] && break; sleep 0.1; done
cp "$work/munge/munged.pid" "$work/munged.pid"

# Two free ports of our own, so that another Slurm on this machine (or another run of this test)
# is never disturbed.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    ss -ltn 2> /dev/null | awk '{print $4}' | grep -q ":$port\$" || { echo "$port"; return; }
  done
}
node=$(hostname -s)
cpus=$(nproc)
mkdir -p "$work/state" "$work/spool" "$work/census"
cat > "$work/slurm.conf" <<CONF
ClusterName=quenlor-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
SlurmdTimeout=30
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
slurmctld -f "$SLURM_CONF" || fail "slurmctld did not start"
slurmd -f "$SLURM_CONF" -N "$node" || fail "slurmd did not start"
up=""
for _ in $(seq 150); do
  if sinfo -h -N -o '%t' 2> /dev/null | grep -qE '^(idle|mix|alloc)'; then up=yes; break; fi
  sleep 0.2
done
[ -n "$up" ] || fail "the node did not come up: $(sinfo -N 2>&1 || true)"

options=(--columns diameter,leaves,wiener_index --pair diameter,leaves --where "leaves == diameter")
"$submit" --cli "$cli" --parts 4 --dir "$work/census" --wait -- 16 18 "${options[@]}" > "$work/submit.log" 2>&1 ||
  fail "the census jobs failed: $(cat "$work/submit.log")"
"$cli" census 16 18 "${options[@]}" --threads 2 --out "$work/single.json"
/usr/bin/python3 -c 'import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
sys.exit(0 if a["orders"] == b["orders"] and b["manifest"]["merged_parts"] == 4 else 1)' \
  "$work/single.json" "$work/census/census.json" || fail "the merged shards differ from the single run"
# A shard that fails, or one that is held, stops --wait (within its own time limit here): the other
# jobs are cancelled and the script says which shard and why.
printf '#!/bin/sh\nexit 3\n' > "$work/failing-cli"
chmod +x "$work/failing-cli"
status=0
timeout 120 "$submit" --cli "$work/failing-cli" --parts 2 --dir "$work/failing" --wait -- 5 6 \
  > "$work/failing.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a failed shard gave status $status: $(cat "$work/failing.log")"
grep -q "is FAILED" "$work/failing.log" || fail "no word of the failed shard: $(cat "$work/failing.log")"
status=0
timeout 120 "$submit" --cli "$cli" --parts 2 --dir "$work/held" --wait --sbatch --hold -- 5 6 \
  > "$work/held.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a held shard gave status $status: $(cat "$work/held.log")"
grep -qi "held" "$work/held.log" || fail "no word of the held shard: $(cat "$work/held.log")"
for _ in $(seq 50); do [ -z "$(squeue -h 2> /dev/null)" ] && break; sleep 0.2; done
[ -z "$(squeue -h 2> /dev/null)" ] || fail "jobs were left: $(squeue 2>&1)"
echo "census on Slurm, 4 shards and a merge, a failed and a held shard: passed"
