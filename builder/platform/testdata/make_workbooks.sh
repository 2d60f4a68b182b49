#!/usr/bin/env bash
# Regenerates the committed test workbooks. Needs python3-xlwt and
# libreoffice-calc-nogui; the tests only read the results.
set -euo pipefail
cd "$(dirname "$0")"

/usr/bin/python3 make_xlwt_workbooks.py .

# LibreOffice writes the cached results of formulas, booleans, error values,
# dates, times and money, and encrypts a workbook with a protected structure
# with the default password; a private profile keeps it off the user's own.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
HOME="$profile" soffice -env:UserInstallation="file://$profile/profile" --headless \
  --convert-to 'xls:MS Excel 97' --outdir "$profile/out" cached_results.fods protected_structure.fods >/dev/null 2>&1
cp "$profile/out/cached_results.xls" .
cp "$profile/out/protected_structure.xls" .
