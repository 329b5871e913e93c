#!/usr/bin/env bash
# demo-mail ROOT: a POP3 account for the home screen's mail on a Dovecot of the demo machine's
# own (no system service), with a few Japanese mails. Prints the server's process id; the
# caller stops it. Does nothing (status 1) when Dovecot is not installed.
set -euo pipefail
root="${1:?usage: demo-mail ROOT}"
bin="$(cd "$(dirname "$0")" && pwd)"
[ -x /usr/sbin/dovecot ] || exit 1
export TARVO_MACHINE_ROOT="$root"
dir="$root/mail"
mkdir -p "$dir/run" "$dir/state" "$dir/home" "$dir/Maildir/cur" "$dir/Maildir/new" "$dir/Maildir/tmp"
word() { printf '=?UTF-8?B?%s?=' "$(printf '%s' "$1" | base64 -w0)"; }
n=0
for m in "山田 太郎|taro@example.jp|週末の予定について" "佐藤 花子|hanako@example.jp|写真を送ります" \
         "山田 太郎|taro@example.jp|Re: 週末の予定について" "図書館|info@library.example.jp|予約の本が届きました" \
         "佐藤 花子|hanako@example.jp|旅行のしおり"; do
  IFS='|' read -r name address subject <<< "$m"
  n=$((n + 1))
  file="$dir/Maildir/cur/$((1700000000 + n)).M${n}P1.demo:2,S"
  [ -f "$file" ] || printf 'From: "%s" <%s>\r\nSubject: %s\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n%s\r\n' \
    "$(word "$name")" "$address" "$(word "$subject")" "本文" > "$file"
done
printf 'demo:{PLAIN}%s::::::\n' "demo-pass" > "$dir/passwd"
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null || echo 11110)"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$dir/Maildir" "$dir/home"
  uid=65534 gid=65534 users=""
else
  uid="$(id -u)" gid="$(id -g)" users="default_internal_user = $(id -un)
default_login_user = $(id -un)"
fi
cat > "$dir/dovecot.conf" <<CONF
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
first_valid_uid = 1
$users
mail_location = maildir:$dir/Maildir
passdb {
  driver = passwd-file
  args = scheme=PLAIN $dir/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$dir/home
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $port
  }
}
CONF
/usr/sbin/dovecot -c "$dir/dovecot.conf"
settings='HKLM\Software\MORVANE\Tarvo Wendlemarch\Settings'
printf '%s\tm_FenMail\tdword\t1\n%s\tm_FenMail_POP3Server\tsz\t127.0.0.1:%s\n%s\tm_FenMail_Account\tsz\tdemo\n' \
  "$settings" "$settings" "$port" "$settings" | "$bin/reg" import -
printf 'demo-pass\n' | "$bin/demo-mail-password"
for _ in $(seq 50); do [ -s "$dir/run/master.pid" ] && break; sleep 0.1; done
cat "$dir/run/master.pid"
