#!/usr/bin/env bash
# Starts the CUPS scheduler when it does not answer and adds the virtual PDF printer that the text
# printout tests print on (cups-pdf, writing into the printing user's ~/PDF), and a raw queue whose
# device is a socket on loopback that the text-printer tests serve themselves. Idempotent.
set -euo pipefail

PRINTER=${VH_CUPS_PDF_PRINTER:-TalvoRB_PDF}
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
RAW_PRINTER=${VH_CUPS_RAW_PRINTER:-TalvoRB_Raw}
RAW_PORT=${VH_CUPS_RAW_PORT:-9101}

if [ ! -x /usr/sbin/cupsd ] || [ ! -f "$PPD" ]; then
    echo "start-cups: cups or printer-driver-cups-pdf is not installed" >&2
    exit 1
fi

running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

if ! running; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "start-cups: the CUPS scheduler is not running and starting it needs root" >&2
        exit 1
    fi
    /usr/sbin/cupsd
    for _ in $(seq 1 50); do
        running && break
        sleep 0.2
    done
    running || { echo "start-cups: the CUPS scheduler did not start" >&2; exit 1; }
    echo "start-cups: scheduler started"
fi

if ! lpstat -p "$PRINTER" >/dev/null 2>&1; then
    lpadmin -p "$PRINTER" -E -v cups-pdf:/ -P "$PPD"
    echo "start-cups: printer $PRINTER added"
fi
# Graphics printouts reach cups-pdf as PostScript; the cairo renderer keeps their text extractable.
if ! lpoptions -p "$PRINTER" | grep -q "pdftops-renderer=pdftocairo"; then
    lpadmin -p "$PRINTER" -o pdftops-renderer-default=pdftocairo
fi
# A printer whose job failed is stopped by CUPS: start it again.
if ! lpstat -p "$PRINTER" | grep -q "enabled"; then
    cupsenable "$PRINTER"
fi
if ! lpstat -a "$PRINTER" | grep -q "accepting"; then
    cupsaccept "$PRINTER"
fi

# The raw queue passes a job's bytes to the socket unchanged (raw queues are deprecated in CUPS 2.4 but
# still served, which is what a text printer needs).
if ! lpstat -v "$RAW_PRINTER" 2>/dev/null | grep -q "socket://127.0.0.1:$RAW_PORT"; then
    lpadmin -p "$RAW_PRINTER" -E -v "socket://127.0.0.1:$RAW_PORT" -m raw 2>/dev/null
    echo "start-cups: printer $RAW_PRINTER added"
fi
if ! lpstat -p "$RAW_PRINTER" | grep -q "enabled"; then
    cupsenable "$RAW_PRINTER"
fi
if ! lpstat -a "$RAW_PRINTER" | grep -q "accepting"; then
    cupsaccept "$RAW_PRINTER"
fi
