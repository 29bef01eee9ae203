#!/usr/bin/env bash
# The teacher's waits with the working folder on a file share, against the
# same on the local disk: a Samba server in a network namespace of its own,
# the client (smbnetfs, as tests/samba/save_on_share.sh mounts it, and the
# benchmark) in another, and between them a delay line on each host's link
# (vde_switch and wirefilter: this kernel has no netem), for round trips of
# 0, 1 and 5 ms more. Only namespace addresses; everything started here is
# stopped here (nsenter enters only the network namespaces: the FUSE mount
# is seen by all). Needs root and /dev/fuse, and the packages of
# scripts/install-deps.
#
#   bench/share_bench.sh BUILD_DIR [ROUND_TRIP_MS...]
set -euo pipefail

build_dir=$(realpath "$1")
shift
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(0 1 5)
bench="$build_dir/bench/bench_share"

if [ "$(id -u)" -ne 0 ] || ! [ -c /dev/fuse ]; then
  echo "share benchmark not run: it needs root and /dev/fuse"
  exit 0
fi

top=$(mktemp -d /tmp/hokenshitsu-sharebench.XXXXXX)
ns_server=hkb-server-$$
ns_client=hkb-client-$$
ns_wire=hkb-wire-$$
smbd_pid=""
smbnetfs_pid=""
cleanup() {
  set +e
  if [ -n "$smbnetfs_pid" ]; then
    umount "$top/mnt" 2>/dev/null || umount -l "$top/mnt" 2>/dev/null
    kill "$smbnetfs_pid" 2>/dev/null
  fi
  [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null
  [ -f "$top/run/smbd.pid" ] && kill "$(cat "$top/run/smbd.pid")" 2>/dev/null
  stop_lines
  sleep 0.5
  ip netns del "$ns_server" 2>/dev/null
  ip netns del "$ns_client" 2>/dev/null
  ip netns del "$ns_wire" 2>/dev/null
  rm -rf "$top"
}
trap cleanup EXIT

in_server() { nsenter --net=/run/netns/"$ns_server" "$@"; }
in_client() { nsenter --net=/run/netns/"$ns_client" "$@"; }
in_wire() { nsenter --net=/run/netns/"$ns_wire" "$@"; }

# The network: each host's link ends in the wire namespace on a bridge of its
# own with tap A of its delay line; tap B of the line is on the network's
# bridge.
ip netns add "$ns_server"
ip netns add "$ns_client"
ip netns add "$ns_wire"
in_wire ip link set lo up
in_wire ip link add net type bridge
in_wire ip link set net up
for host in server client; do
  ns=ns_$host
  ip link add "${host:0:1}eth" type veth peer name "${host:0:1}wire"
  ip link set "${host:0:1}eth" netns "${!ns}"
  ip link set "${host:0:1}wire" netns "$ns_wire"
  in_wire ip link add "br$host" type bridge
  in_wire ip tuntap add dev "${host:0:1}tapA" mode tap
  in_wire ip tuntap add dev "${host:0:1}tapB" mode tap
  in_wire ip link set "${host:0:1}wire" master "br$host"
  in_wire ip link set "${host:0:1}tapA" master "br$host"
  in_wire ip link set "${host:0:1}tapB" master net
  for link in "br$host" "${host:0:1}wire" "${host:0:1}tapA" "${host:0:1}tapB"; do in_wire ip link set "$link" up; done
done
in_server ip link set lo up
in_server ip addr add 10.231.0.1/24 dev seth
in_server ip link set seth up
in_client ip link set lo up
in_client ip addr add 10.231.0.2/24 dev ceth
in_client ip link set ceth up

# Each host's delay line: a hub on each tap, and wirefilter between the two
# delaying each way by a quarter of the round trip.
start_line() {  # HOST DELAY_MS
  local h=${1:0:1} end
  for end in A B; do
    in_wire vde_switch --daemon --hub --tap "${h}tap$end" --sock "$top/${h}vde$end" \
      --pidfile "$top/${h}vde$end.pid" </dev/null >"$top/${h}vde$end.log" 2>&1
    for _ in $(seq 50); do [ -e "$top/${h}vde$end/ctl" ] && break; sleep 0.1; done
  done
  in_wire setsid -f sh -c "echo \$\$ >'$top/${h}wire.pid'; exec sh -c 'sleep infinity | wirefilter -v $top/${h}vdeA:$top/${h}vdeB -d $2'" \
    </dev/null >"$top/${h}wire.log" 2>&1
  for _ in $(seq 50); do [ -s "$top/${h}wire.pid" ] && break; sleep 0.1; done
}
stop_lines() {
  for pidfile in "$top"/*wire.pid "$top"/*vde?.pid; do
    [ -f "$pidfile" ] || continue
    pkill -P "$(cat "$pidfile")" 2>/dev/null || true
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  done
  sleep 0.3
  rm -rf "$top"/?vde?
}
set_delay() {  # ROUND_TRIP_MS
  stop_lines
  # A quarter of the round trip each way on each host's line; wirefilter
  # holds a packet for whole milliseconds only, so a round trip under 4 ms
  # is the client's line delaying one way.
  if awk -v ms="$1" 'BEGIN { exit !(ms >= 4) }'; then
    local quarter
    quarter=$(awk -v ms="$1" 'BEGIN { printf "%g", ms / 4 }')
    start_line server "$quarter"
    start_line client "$quarter"
  else
    start_line server 0
    start_line client "LR$1"
  fi
  for _ in $(seq 100); do
    in_client timeout 2 bash -c 'exec 3<>/dev/tcp/10.231.0.1/445' 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the network between the namespaces does not come up"
  tail "$top"/*.log
  exit 1
}

mkdir -p "$top"/{run,lock,state,cache,private,share,mnt,home/.smb,local}
# shellcheck source=tests/samba/smbconf.bash
source "$(dirname "$0")/../tests/samba/smbconf.bash"
write_smb_conf "$top" 10.231.0.1/24
in_server setsid smbd --foreground --no-process-group -s "$top/smb.conf" </dev/null >"$top/smbd.out" 2>&1 &
smbd_pid=$!
set_delay 0

cat >"$top/home/.smb/smb.conf" <<CONF
[global]
  client min protocol = SMB2
  disable netbios = yes
CONF
cat >"$top/home/.smb/smbnetfs.conf" <<CONF
smb_query_browsers false
auth "root" "share"
host 10.231.0.1 visible=true
CONF
chmod 600 "$top/home/.smb/smbnetfs.conf"
HOME=$top/home in_client setsid smbnetfs -f "$top/mnt" \
  -o "config=$top/home/.smb/smbnetfs.conf,smb_query_browsers=false,log_file=$top/smbnetfs.log" \
  </dev/null >"$top/smbnetfs.out" 2>&1 &
smbnetfs_pid=$!
share=$top/mnt/10.231.0.1/share
for _ in $(seq 100); do
  if in_client touch "$share/.ready" 2>/dev/null; then break; fi
  sleep 0.2
done
if ! [ -e "$top/share/.ready" ]; then
  echo "the share could not be mounted"
  tail -n 20 "$top/smbd.log" "$top/smbnetfs.log" "$top/smbnetfs.out" 2>/dev/null
  exit 1
fi
rm -f "$top/share/.ready"

# Ten school years, written on the server's disk and copied to the local one.
mkdir "$top/share/ten"
"$bench" --make "$top/share/ten" >/dev/null
cp -a "$top/share/ten" "$top/local/ten"
echo "ten school years: $(find "$top/local/ten" -maxdepth 1 -name '*CSV' | wc -l) day logs, smbd $(smbd -V | cut -d' ' -f2), smbnetfs"

run() {  # NAME FOLDER PAUSE_MS ITERATIONS
  HOKENSHITSU_CACHE=$top/usercache BENCH_FOLDER=$2 BENCH_PAUSE_MS=$3 BENCH_ITERATIONS=$4 \
    in_client "$bench" --benchmark_format=json 2>/dev/null >"$top/$1.json"
}
run local "$top/local/ten" 0 0
names=(local)
for ms in "${delays[@]}"; do
  set_delay "$ms"
  # A TCP connection takes one round trip.
  rtt=$(in_client python3 -c '
import socket, time
times = []
for _ in range(20):
    s = socket.socket(); t = time.perf_counter(); s.connect(("10.231.0.1", 445)); times.append(time.perf_counter() - t); s.close()
print("%.2f" % (1000 * sorted(times)[10]))')
  echo "delay line at $ms ms: round trip $rtt ms (a TCP connection, median of 20)"
  run "share$ms" "$share/ten" 1100 3
  names+=("share$ms")
done

python3 - "$top" "${names[@]}" <<'PY'
import json, sys
top, names = sys.argv[1], sys.argv[2:]
# Each action's wait, and how long of it the window's thread was held where
# the benchmark tells (window_ms).
runs = {n: {b["name"].replace("/real_time", "").split("/iterations")[0]: (b["real_time"], b.get("window_ms"))
            for b in json.load(open(f"{top}/{n}.json"))["benchmarks"]} for n in names}
head = ["action, ten school years", "local"] + [f"share +{n[5:]} ms" for n in names[1:]]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
def held(w):
    return "" if w is None else f", window held {w:.0f} ms"
for action, (local, w) in runs["local"].items():
    cells = [action, f"{local:.1f} ms" + held(w)]
    for n in names[1:]:
        t, w = runs[n].get(action, (None, None))
        cells.append("–" if t is None else f"{t:.0f} ms (×{t / local:.1f}){held(w)}")
    print("| " + " | ".join(cells) + " |")
PY
