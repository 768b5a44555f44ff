#!/usr/bin/env bash
# Installs the page's terminal widget (server/web/package-lock.json) with npm into
# server/web/node_modules, when it is missing or older than the lock file.
set -euo pipefail
cd "$(dirname "$0")/../server/web"
stamp=node_modules/.package-lock.json
if [ -f "$stamp" ] && [ "$stamp" -nt package-lock.json ]; then exit 0; fi
npm ci --no-audit --no-fund --loglevel=error
