#!/usr/bin/env bash
# Runs client.mjs against the built vorlane-tables-cli with the official MCP
# client installed from package-lock.json into a folder of the build tree.
# Exits 77 (skipped) when Node.js is missing or the package cannot be
# installed (no registry reachable); never fails for either reason.
# Usage: run.sh <vorlane-tables-cli> <work folder>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="$1"
work="$2"

if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "skipped: Node.js and npm are not installed"
  exit 77
fi

mkdir -p "$work"
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" ||
   [ ! -d "$work/node_modules/@modelcontextprotocol/sdk" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  # The lock pins every package with its checksum; install scripts are not run.
  if ! (cd "$work" && timeout 240 npm ci --prefer-offline --ignore-scripts --no-audit --no-fund \
          --fetch-timeout=30000 --fetch-retries=1 >npm-ci.log 2>&1); then
    echo "skipped: the MCP client package could not be installed (see $work/npm-ci.log)"
    rm -f "$work/package-lock.json"
    exit 77
  fi
fi

cp "$here/client.mjs" "$work/client.mjs"
cd "$work" && exec node client.mjs "$cli"
