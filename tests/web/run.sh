#!/usr/bin/env bash
# Runs the browser build's end-to-end test (play.mjs) on build/web in Debian's Chromium,
# installing its one npm package (playwright-core, which never downloads a browser) first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=${1:-$here/../../build/web}
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi
exec node "$here/play.mjs" "$page"
