#!/usr/bin/env bash
# The packages' desktop entries and AppStream data as the freedesktop validators read them,
# and the maintainer scripts as the shell parses them. Fast: source files only, no build.
set -uo pipefail
cd "$(dirname "$0")/../.."
status=0
desktop-file-validate packaging/*/*.desktop || status=1
appstreamcli validate --no-net --pedantic --strict packaging/*/*.metainfo.xml || status=1
for script in packaging/debian/*/postinst packaging/debian/*/prerm packaging/debian/*/postrm \
              packaging/kx-demo/kx-demo; do
  sh -n "$script" || { echo "syntax error: $script"; status=1; }
done
exit $status
