#!/usr/bin/env bash
# Whole-process throughput of `zavro ftp get/put` against curl on one file over loopback, with
# vsftpd as the server, in one hyperfine run.
#   modules/ftp/bench/compare-curl.sh [SIZE_MB]   (needs hyperfine, curl and vsftpd; build the
#                                                  default preset first)
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
zavro=$here/build/default/lib/zavro/zavro
size=${1:-1024}
work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export ZAVRO_DEVICE=$work/device
mkdir -p "$work/root/up" "$work/empty" "$work/dl"
head -c "${size}M" /dev/urandom > "$work/root/big.bin"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_address=127.0.0.1
listen_port=$port
background=NO
run_as_launching_user=YES
anonymous_enable=YES
local_enable=NO
anon_root=$work/root
no_anon_password=YES
write_enable=YES
anon_upload_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
connect_from_port_20=NO
secure_chroot_dir=$work/empty
xferlog_enable=NO
vsftpd_log_file=$work/vsftpd.log
CONF
/usr/sbin/vsftpd "$work/vsftpd.conf" &
server_pid=$!
sleep 0.5
# Unprivileged, vsftpd keeps the real root: URLs name the folder absolutely (curl takes URL
# paths as relative to the login folder unless they begin with an escaped "/").
url=ftp://127.0.0.1:$port$work/root
curl_url=ftp://127.0.0.1:$port/%2F${work#/}/root
hyperfine --warmup 1 --runs 5 \
    -n "zavro get" "$zavro ftp get $url/big.bin $work/dl" \
    -n "curl get" "curl -s -o $work/dl/curl.bin $curl_url/big.bin" \
    -n "zavro put" "$zavro ftp put $work/root/big.bin $url/up/" \
    -n "curl put" "curl -s -T $work/root/big.bin $curl_url/up/curl.bin"
cmp "$work/root/big.bin" "$work/dl/big.bin"
cmp "$work/root/big.bin" "$work/root/up/big.bin"
