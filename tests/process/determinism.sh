#!/usr/bin/env bash
# The same script with the same seed and frame duration prints the same values; another
# seed draws other numbers.
set -eu
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/draws.ws" <<'WS'
frames 10
print time.game
print random.value
frames 3
print random.value
print random.value
WS
a=$("$bin" script "$dir/draws.ws" --seed 7 --frame-dt 0.05)
b=$("$bin" script "$dir/draws.ws" --seed 7 --frame-dt 0.05)
c=$("$bin" script "$dir/draws.ws" --seed 8 --frame-dt 0.05)
[ "$a" = "$b" ] || { echo "same seed, different output:"; echo "$a"; echo "$b"; exit 1; }
[ "$a" != "$c" ] || { echo "seeds 7 and 8 drew the same numbers"; exit 1; }
[ "$(echo "$a" | head -n1)" = "0.5" ] || { echo "10 frames of 0.05 s should be 0.5 s, got $(echo "$a" | head -n1)"; exit 1; }
echo "1 passed, 0 failed"
