#!/bin/sh
# Regenerates the export's test workbooks in this folder: the plain ones
# with xlwt (Debian python3-xlwt), the one with formulas, booleans, errors,
# dates and money with LibreOffice (libreoffice-calc-nogui) from kinds.fods.
# The tests read the committed .xls files and never run this.
set -eu
cd "$(dirname "$0")"
/usr/bin/python3 make_workbooks.py .
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless -env:UserInstallation="file://$profile" \
  --convert-to xls:"MS Excel 97" --outdir . kinds.fods >/dev/null
