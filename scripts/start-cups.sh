#!/bin/sh
# Starts the local CUPS scheduler (when it is not running yet) and creates a
# raw queue whose device is a plain file, so that the raw-printing test can
# send a job through CUPS and compare the bytes that come out.
#
# Installs nothing: the caller installs Debian's `cups` package first.
# Needs root (it edits /etc/cups and starts cupsd).
# Prints the two variables for the caller, e.g.
#   eval "$(scripts/start-cups.sh)"
# Diagnostics go to stderr so that stdout holds only the export lines.
set -eu

QUEUE=${VENDARO_CUPS_QUEUE_NAME:-vendaro_raw}
OUTDIR=/tmp/vendaro-cups
OUTFILE=$OUTDIR/out.prn
FILES_CONF=/etc/cups/cups-files.conf

export LC_ALL=C

say() { echo "start-cups: $*" >&2; }

PATH=$PATH:/usr/sbin:/sbin
for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        say "$tool not found; install Debian's cups package first"
        exit 1
    fi
done

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q 'scheduler is running'
}

# Jobs may only go to file: devices when the scheduler allows it.
conf_changed=0
if ! grep -Eq '^[[:space:]]*FileDevice[[:space:]]+Yes' "$FILES_CONF" 2>/dev/null; then
    if [ -f "$FILES_CONF" ]; then
        sed -i -E '/^[[:space:]#]*FileDevice[[:space:]]/d' "$FILES_CONF"
    fi
    echo 'FileDevice Yes' >>"$FILES_CONF"
    conf_changed=1
    say "FileDevice Yes written to $FILES_CONF"
fi

if scheduler_running; then
    if [ "$conf_changed" = 1 ]; then
        # A running scheduler reads its configuration again on SIGHUP.
        pidfile=/run/cups/cupsd.pid
        [ -f "$pidfile" ] || pidfile=/var/run/cups/cupsd.pid
        if [ -f "$pidfile" ]; then
            kill -HUP "$(cat "$pidfile")"
            sleep 2
        else
            say "cupsd is running but its pid file was not found; restart it to allow file devices"
        fi
    fi
else
    mkdir -p /run/cups
    # No service manager here: cupsd goes to the background by itself.
    cupsd
fi

i=0
until scheduler_running; do
    i=$((i + 1))
    if [ "$i" -gt 30 ]; then
        say "the CUPS scheduler did not start (see /var/log/cups/error_log)"
        exit 1
    fi
    sleep 0.5
done

# The scheduler writes the output as root: the folder must be root's own and
# closed to others, so that no one can swap the file for a link elsewhere.
if [ -L "$OUTDIR" ] || [ -L "$OUTFILE" ]; then
    say "$OUTDIR or $OUTFILE is a symbolic link; remove it first"
    exit 1
fi
mkdir -p "$OUTDIR"
if [ "$(stat -c %u "$OUTDIR")" != "$(id -u)" ]; then
    say "$OUTDIR belongs to another user; remove it first"
    exit 1
fi
chmod 0755 "$OUTDIR"
: >"$OUTFILE"
chmod 0644 "$OUTFILE"

# A queue without any driver is "raw", but CUPS 2.4 starts no process at all
# for a raw job whose device is a file, so nothing reaches the file. A tiny
# driver description whose only filter is CUPS' own pass-through filter
# (gziptoany copies plain data unchanged) makes the bytes arrive as sent.
# CUPS warns that drivers are deprecated; they still work.
PPD=$OUTDIR/vendaro_raw.ppd
cat >"$PPD" <<'PPD_END'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VDRAW.PPD"
*Manufacturer: "Generic"
*Product: "(Raw receipt printer)"
*ModelName: "Generic raw receipt printer"
*ShortNickName: "Generic raw receipt printer"
*NickName: "Generic raw receipt printer"
*PSVersion: "(3010.000) 0"
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Roll
*PageSize Roll/Roll paper: ""
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Roll
*PageRegion Roll/Roll paper: ""
*CloseUI: *PageRegion
*DefaultImageableArea: Roll
*ImageableArea Roll/Roll paper: "0 0 226 842"
*DefaultPaperDimension: Roll
*PaperDimension Roll/Roll paper: "226 842"
PPD_END
if ! lpadmin -p "$QUEUE" -E -v "file://$OUTFILE" -P "$PPD" 2>"$OUTDIR/lpadmin.err"; then
    cat "$OUTDIR/lpadmin.err" >&2
    say "lpadmin could not create queue $QUEUE"
    exit 1
fi
cupsenable "$QUEUE"
cupsaccept "$QUEUE"

if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    say "queue $QUEUE was not created"
    exit 1
fi

echo "export VENDARO_CUPS_QUEUE=$QUEUE"
echo "export VENDARO_CUPS_OUTPUT=$OUTFILE"
