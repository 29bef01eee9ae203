# Shared by the share test and the share benchmark: the settings of a Samba
# server of the project's own under TOP, listening on the interfaces given,
# whose one share [share] is TOP/share, open to root with the password
# "share". Source it, then call write_smb_conf TOP INTERFACES.

write_smb_conf() {
  local top=$1 interfaces=$2
  cat >"$top/smb.conf" <<CONF
[global]
  workgroup = WORKGROUP
  server role = standalone server
  interfaces = $interfaces
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB2
  pid directory = $top/run
  lock directory = $top/lock
  state directory = $top/state
  cache directory = $top/cache
  private dir = $top/private
  ncalrpc dir = $top/run/ncalrpc
  passdb backend = tdbsam:$top/private/passdb.tdb
  log file = $top/smbd.log
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
[share]
  path = $top/share
  read only = no
  force user = root
CONF
  printf 'share\nshare\n' | smbpasswd -c "$top/smb.conf" -s -a root >/dev/null
}
