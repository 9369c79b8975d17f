#!/usr/bin/env bash
# ./play.sh --web [--port N]: builds the web version and serves it locally.
set -euo pipefail
cd "$(dirname "$0")/../.."
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    *) echo "./play.sh --web: unknown option $1 (only --port N)" >&2; exit 2 ;;
  esac
done
scripts/setup.sh --with web
scripts/web/build.sh
echo "Open the address below in a browser; Ctrl+C stops the server."
exec python3 scripts/web/serve.py build/web/site --port "$port"
