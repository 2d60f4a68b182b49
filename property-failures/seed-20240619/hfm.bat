# hfm.bat: writes the code tables of the two symbol streams in "all".
# Run with /bin/sh in the working folder. The tool is $QUENDRA_PEMBRA (its
# full path) when set, otherwise pembra found on PATH.
pembra="${QUENDRA_PEMBRA:-pembra}"
status=0
"$pembra" all/Byte.txt all/byte.cod all/hfmbyte.bin || status=1
"$pembra" all/Word.txt all/word.cod all/hfmword.bin || status=1
exit "$status"
