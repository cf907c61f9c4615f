#!/usr/bin/env bash
# Prints the folder Debian's node-acorn installs its module into: emscripten's JavaScript optimizer
# finds acorn only through NODE_PATH when the node on PATH is not Debian's.
set -euo pipefail
dirname "$(dpkg -L node-acorn | grep -m 1 '/acorn/package.json$')" | xargs dirname
