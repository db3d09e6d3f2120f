#!/usr/bin/env bash
# Registers in one process, logs in from a second one on the same data folder and reaches
# "Start Menu"; the account file holds a hash, never the password.
set -eu
bin=$1
assets=$(cd "$(dirname "$0")/../data/accounts" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/register.ws" <<'WS'
load "Register"
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Email "ann@example.com"
type @Canvas/Panel/Password "Secret-Pass 1"
type @Canvas/Panel/ConfPassword "Secret-Pass 1"
click @Canvas/Panel/RegisterButton
expect-log "ACCOUNTS: Registration Complete"
WS
cat > "$dir/login.ws" <<'WS'
load "Login"
type @Canvas/Panel/Username "ann"
type @Canvas/Panel/Password "Secret-Pass 1"
click @Canvas/Panel/LoginButton
frames 1
expect scene.name == "Start Menu"
WS
"$bin" script "$dir/register.ws" --assets "$assets" --data-dir "$dir/data"
file="$dir/data/accounts/ann.txt"
[ -f "$file" ] || { echo "no account file at $file"; exit 1; }
if grep -q "Secret-Pass" "$file"; then echo "the account file holds the plain password"; exit 1; fi
[ "$(sed -n 3p "$file" | cut -c1-10)" = '$argon2id$' ] || { echo "line 3 is not an Argon2id hash"; cat "$file"; exit 1; }
[ "$(wc -l < "$file")" = 2 ] || { echo "expected three lines and no final line break"; exit 1; }
"$bin" script "$dir/login.ws" --assets "$assets" --data-dir "$dir/data"
echo "1 passed, 0 failed"
