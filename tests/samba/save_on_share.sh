#!/usr/bin/env bash
# Runs the save tests (a save killed at many moments, two processes saving one
# log) with the working folder on a real file share: a Samba server on the
# loopback address sharing a temporary folder, mounted through FUSE with
# smbnetfs. Everything started here is stopped here.
#
# usage: save_on_share.sh TEST_BINARY
# Needs root (the server listens on port 445, which the client always uses)
# and /dev/fuse; the packages come from scripts/install-deps. The server and
# the client run in a network namespace of their own, with only the loopback
# device, so that no server already on port 445 stands in the way. Where that
# cannot be had the test is skipped, but in CI (CI=true) it fails.
set -euo pipefail

test_binary=$1
skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: the file share cannot run here: $*"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "the server needs root for port 445"
[ -c /dev/fuse ] || skip "no /dev/fuse"
command -v smbd >/dev/null && command -v smbnetfs >/dev/null && command -v smbpasswd >/dev/null &&
  command -v ip >/dev/null || skip "samba, smbnetfs or ip is missing (scripts/install-deps installs them)"
if [ -z "${SAVE_ON_SHARE_NETNS:-}" ]; then
  unshare --net true 2>/dev/null || skip "no network namespace can be made here"
  exec unshare --net env SAVE_ON_SHARE_NETNS=1 bash "$0" "$@"
fi
ip link set lo up || skip "the loopback device of the network namespace does not come up"
if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then
  echo "port 445 is taken inside a network namespace of the test's own"
  exit 1
fi

top=$(mktemp -d /tmp/hokenshitsu-share.XXXXXX)
smbd_pid=""
smbnetfs_pid=""
cleanup() {
  set +e
  if mountpoint -q "$top/mnt"; then umount "$top/mnt" || umount -l "$top/mnt"; fi
  [ -n "$smbnetfs_pid" ] && kill "$smbnetfs_pid" 2>/dev/null && wait "$smbnetfs_pid" 2>/dev/null
  [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null && wait "$smbd_pid" 2>/dev/null
  rm -rf "$top"
}
trap cleanup EXIT

mkdir -p "$top"/{run,lock,state,cache,private,share,mnt,home/.smb}
# shellcheck source=tests/samba/smbconf.bash
source "$(dirname "$0")/smbconf.bash"
write_smb_conf "$top" 127.0.0.1
# In a session of its own: on its way out smbd signals its whole process
# group, which must not be the caller's.
setsid smbd --foreground --no-process-group -s "$top/smb.conf" </dev/null >"$top/smbd.out" 2>&1 &
smbd_pid=$!
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
  sleep 0.2
done

# The client side: smbnetfs reads its settings from the home folder given.
cat >"$top/home/.smb/smb.conf" <<CONF
[global]
  client min protocol = SMB2
  disable netbios = yes
CONF
cat >"$top/home/.smb/smbnetfs.conf" <<CONF
smb_query_browsers false
auth "root" "share"
host 127.0.0.1 visible=true
CONF
chmod 600 "$top/home/.smb/smbnetfs.conf"
HOME=$top/home setsid smbnetfs -f "$top/mnt" \
  -o "config=$top/home/.smb/smbnetfs.conf,smb_query_browsers=false,log_file=$top/smbnetfs.log" \
  </dev/null >"$top/smbnetfs.out" 2>&1 &
smbnetfs_pid=$!

share=$top/mnt/127.0.0.1/share
for _ in $(seq 50); do
  if mountpoint -q "$top/mnt" && touch "$share/.ready" 2>/dev/null; then break; fi
  sleep 0.2
done
if ! [ -e "$top/share/.ready" ]; then
  echo "the share could not be mounted"
  tail -n 20 "$top/smbd.log" "$top/smbnetfs.log" "$top/smbnetfs.out" 2>/dev/null
  exit 1
fi
rm -f "$share/.ready"

echo "working folders on $share (smbd $(smbd -V | cut -d' ' -f2), smbnetfs)"
TMPDIR=$share "$test_binary"
