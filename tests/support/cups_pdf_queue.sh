#!/usr/bin/env bash
# The print spooler of the printing tests: a CUPS scheduler with two PDF queues (KX_PDF and
# KX_PDF_B, both cups-pdf, their PDFs readable by pdftotext). "start" starts the scheduler only
# when none is running and keeps its process id in STATE_DIR; "stop" ends that process, and
# nothing else.
# Usage: cups_pdf_queue.sh start|stop STATE_DIR
set -uo pipefail
action=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"
pidfile="$state/cupsd.pid"
queues=(KX_PDF KX_PDF_B)

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

case "$action" in
start)
  if ! running; then
    [ -x /usr/sbin/cupsd ] || { echo "cupsd is not installed (scripts/deps.sh installs it)"; exit 1; }
    /usr/sbin/cupsd -f >"$state/cupsd.log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 100); do running && break; sleep 0.1; done
    running || { echo "the CUPS scheduler did not start:"; cat "$state/cupsd.log"; exit 1; }
  fi
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  for q in "${queues[@]}"; do
    if ! lpstat -p "$q" >/dev/null 2>&1; then
      lpadmin -p "$q" -E -v cups-pdf:/ -P "$ppd" -L "KX test queue $q" 2>&1 | grep -v deprecated
      lpstat -p "$q" >/dev/null 2>&1 || { echo "could not create the queue $q"; exit 1; }
    fi
    # Ghostscript turns the fonts of Qt's PDFs into Type 3 glyphs that pdftotext cannot read;
    # poppler's cairo renderer keeps them as text, so the tests can read what was printed.
    lpadmin -p "$q" -o pdftops-renderer-default=pdftocairo
    cupsenable "$q" && cupsaccept "$q"
  done
  lpoptions -d KX_PDF >/dev/null
  echo "CUPS queues ready: ${queues[*]}"
  ;;
stop)
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$pidfile"
    echo "stopped the CUPS scheduler $pid"
  fi
  ;;
*)
  echo "unknown action $action"; exit 2 ;;
esac
