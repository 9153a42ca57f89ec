#!/usr/bin/env bash
# Keeps the layering: platform never reaches up into the framework or an app, the framework never
# into an app, the OS layer stays free of Qt, and the framework reaches the OS only through it.
# Usage: check_layers.sh [SRC_DIR]     (default: the project's src/)
#        check_layers.sh --self-test   (plants one violation per rule and expects each caught)
set -uo pipefail

apps='launcher|support_server|demo_module'

# One rule per index: the folder below SRC, the include pattern (extended regex), the reason.
engine_widgets='#include (<(QWidget|QApplication|QMessageBox|QDialog|QPrinter|QPrintDialog|QtWidgets/|QtPrintSupport/)[A-Za-z/.]*>|"platform/report/(preview|print|designer)/)'
rule_dirs=(platform framework platform/os platform/os framework
           platform/report/model platform/report/engine platform/report/render platform/report/export
           platform/widgets/forms platform/widgets/controls)
rule_patterns=(
  "#include [\"<](framework|$apps)/"
  "#include [\"<]($apps)/"
  "#include <Q[A-Za-z]*>"
  "#include <Qt[A-Za-z]*/"
  "#include <(windows\.h|unistd\.h|sys/[a-z_]+\.h|shellapi\.h|imm\.h)>"
  "$engine_widgets" "$engine_widgets" "$engine_widgets" "$engine_widgets"
  "#include [\"<]platform/(data|report)/" "#include [\"<]platform/(data|report)/"
)
rule_reasons=(
  "platform includes the framework or an app"
  "framework includes an app"
  "the OS layer includes Qt"
  "the OS layer includes Qt"
  "framework calls the OS directly"
  "the report engine uses widgets" "the report engine uses widgets"
  "the report engine uses widgets" "the report engine uses widgets"
  "plain widgets reach the data layer" "plain widgets reach the data layer"
)

check() {
  local src=$1 bad=0 i hits
  for i in "${!rule_dirs[@]}"; do
    [ -d "$src/${rule_dirs[i]}" ] || continue
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "${rule_patterns[i]}" "$src/${rule_dirs[i]}")
    [ $? -le 1 ] || { echo "rule $i could not be checked"; bad=1; }
    if [ -n "$hits" ]; then
      echo "layer violation (${rule_reasons[i]}):"
      echo "$hits" | sed 's/^/  /'
      bad=1
    fi
  done
  return $bad
}

self_test() {
  local tmp failures=0
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  local cases=(
    "platform/data/a.cpp|#include \"framework/core/session.h\""
    "platform/report/b.h|#include \"launcher/web_api.h\""
    "framework/core/c.cpp|#include \"demo_module/x.h\""
    "platform/os/d.cpp|#include <QString>"
    "platform/os/e.h|#include <QtCore/qglobal.h>"
    "framework/reports/f.cpp|#include <windows.h>"
    "platform/report/engine/g.cpp|#include <QMessageBox>"
    "platform/report/export/h.cpp|#include \"platform/report/preview/report_preview.h\""
    "platform/widgets/forms/i.cpp|#include \"platform/data/dataset.h\""
  )
  local c file line
  for c in "${cases[@]}"; do
    file=${c%%|*}
    line=${c#*|}
    rm -rf "$tmp/src"
    mkdir -p "$tmp/src/$(dirname "$file")"
    echo "$line" >"$tmp/src/$file"
    if check "$tmp/src" >/dev/null; then
      echo "not caught: $file: $line"
      failures=$((failures + 1))
    fi
  done
  # A clean tree passes.
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src/platform/os" "$tmp/src/framework/core"
  echo '#include <string>' >"$tmp/src/platform/os/ok.cpp"
  echo '#include "platform/os/registry.h"' >"$tmp/src/framework/core/ok.cpp"
  check "$tmp/src" >/dev/null || { echo "clean tree refused"; failures=$((failures + 1)); }
  echo "layer rule self-test: $failures failure(s)"
  return $failures
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
  exit $?
fi
src=${1:-"$(dirname "$0")/../src"}
check "$src" && echo "layers ok"
