#!/usr/bin/env bash
# Checks the installed package pinfall-server: its manual page, page, copyright and systemd unit are
# in place; then starts the server as the unit does (with systemd where systemd runs, otherwise the
# installed binary with the unit's command line, an unprivileged user, its umask and descriptor
# limit), signs a player up and plays one key over the WebSocket, and stops it again. Run by
# scripts/package-check.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

unit=$(dpkg -L pinfall-server | grep -E '/systemd/system/pinfall-server\.service$' || true)
for file in /usr/sbin/pinfall-server /usr/share/man/man8/pinfall-server.8.gz \
    /usr/share/pinfall-server/web/index.html /usr/share/pinfall-server/web/xterm.mjs \
    /usr/share/pinfall-server/web/xterm.mjs.gz /usr/share/doc/pinfall-server/copyright "$unit"; do
    if ! dpkg -L pinfall-server | grep -qx "$file"; then
        echo "package-check: ${file:-the systemd unit} is not among pinfall-server's files" >&2
        exit 1
    fi
done
echo "server: /usr/sbin/pinfall-server, unit $unit"
lint=$(zcat /usr/share/man/man8/pinfall-server.8.gz | mandoc -T lint 2>&1) || true
warnings=$(zcat /usr/share/man/man8/pinfall-server.8.gz | LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z - 2>&1 >/dev/null) || true
if [ -n "$lint$warnings" ]; then
    echo "package-check: the server's manual page: $lint $warnings" >&2
    exit 1
fi
if ! grep -q 'xterm.js authors' /usr/share/doc/pinfall-server/copyright; then
    echo "package-check: the server's copyright file leaves out the terminal widget" >&2
    exit 1
fi
# The defaults point at the installed game, page and data folder.
help=$(/usr/sbin/pinfall-server --help)
if ! grep -q '(default /var/lib/pinfall-server)' <<<"$help"; then
    echo "package-check: the server's default data folder is not /var/lib/pinfall-server" >&2
    exit 1
fi
texts=$(strings /usr/sbin/pinfall-server)
for path in /usr/games/pinfall /usr/share/pinfall-server/web; do
    if ! grep -qx "$path" <<<"$texts"; then
        echo "package-check: the server's defaults do not name $path" >&2
        exit 1
    fi
done
systemd-analyze verify "$unit"
echo "unit: systemd-analyze verify finds nothing"
systemd-analyze security --offline=true "$unit" | tail -n 1

if [ -d /run/systemd/system ]; then
    echo "starting pinfall-server.service with systemd"
    systemctl start pinfall-server.service
    trap 'systemctl stop pinfall-server.service' EXIT
    address=127.0.0.1:8080
    data=/var/lib/pinfall-server
    /usr/bin/python3 scripts/package-server-play.py "$address" "$data"
    trap - EXIT
    systemctl stop pinfall-server.service
    if systemctl is-active --quiet pinfall-server.service; then
        echo "package-check: pinfall-server.service still runs after systemctl stop" >&2
        exit 1
    fi
    echo "stopped pinfall-server.service"
    exit 0
fi

# No systemd here: the unit's command line (on a free port), run as nobody without privileges or
# capabilities, with the unit's umask and descriptor limit, its data folder made as
# StateDirectory= makes it. The rest of the sandbox is systemd's alone and is not tried here.
echo "no systemd runs here: starting the installed binary with the unit's command line as nobody"
read -ra command <<<"$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$unit" | sed -n 's/^ExecStart=//p')"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
data=
for i in "${!command[@]}"; do
    case ${command[$i]} in
    --listen) command[i + 1]=127.0.0.1:$port ;;
    --data) data=${command[i + 1]} ;;
    esac
done
if [ "$data" != /var/lib/pinfall-server ]; then
    echo "package-check: the unit keeps its data in '$data', not /var/lib/pinfall-server" >&2
    exit 1
fi
install -d -m 0700 -o nobody -g nogroup "$data"
log=$(mktemp)
# LimitNOFILE=65536, or as near as this machine lets root go.
nofile=$(ulimit -Hn)
if [ "$nofile" = unlimited ] || [ "$nofile" -gt 65536 ]; then nofile=65536; fi
echo "descriptor limit: $nofile"
prlimit --nofile="$nofile:$nofile" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    --no-new-privs --inh-caps=-all --bounding-set=-all -- \
    sh -c 'umask 0077; exec "$@"' sh "${command[@]}" 2>"$log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; cat "$log"; rm -f "$log"' EXIT
echo "started: ${command[*]} (pid $server_pid)"
/usr/bin/python3 scripts/package-server-play.py "127.0.0.1:$port" "$data"
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
trap - EXIT
echo "server log:"
cat "$log"
rm -f "$log"
if [ $status -ne 0 ]; then
    echo "package-check: the server ended with status $status on SIGTERM" >&2
    exit 1
fi
echo "stopped the server with SIGTERM: status 0"
