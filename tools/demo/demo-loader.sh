#!/usr/bin/env bash
# demo-loader [ROOT]: the EPG loader's whole run on the demo machine. Serves the demo's EPG
# data service with nginx on 127.0.0.1:8931, runs the file service MTEPGRD, then MTEPGVBI
# (arguments after ROOT go to it, "/auto" closes it after the run); stops both at the end.
set -euo pipefail
bin="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "${1:-demo}" && pwd)"
shift || true
export TARVO_MACHINE_ROOT="$root"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
work="$root/epgservice/nginx"
mkdir -p "$work"
cat > "$work/nginx.conf" <<CONF
daemon off;
pid $work/nginx.pid;
error_log $work/error.log;
events {}
http {
  access_log $work/access.log;
  client_body_temp_path $work; proxy_temp_path $work; fastcgi_temp_path $work;
  uwsgi_temp_path $work; scgi_temp_path $work;
  types { text/html html; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:8931;
    root $root/epgservice/www;
    autoindex on;
  }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" &
nginx_pid=$!
"$bin/MTEPGRD" -debug &
service_pid=$!
trap 'kill "$nginx_pid" "$service_pid" 2>/dev/null; wait 2>/dev/null' EXIT
"$bin/MTEPGVBI" "$@"
