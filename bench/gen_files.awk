# Writes a pair of text files for the file benchmark.
#   awk -v n=LINES -v changed=PERCENT -v inserts=COUNT -v seed=S -v a=FILE1 -v b=FILE2 [-v enc=E] -f gen_files.awk
# File 1 has n lines of about 48 characters; file 2 is file 1 with `changed` percent of the lines
# altered and `inserts` new lines put in at random places. enc: ascii (the default), utf8 or cp1252,
# the last two with German letters among the ASCII ones (the same text in both), run under LC_ALL=C.
function word(len,   s, i) {
    s = ""
    for (i = 0; i < len; i++) s = s letter[int(rand() * letters) + 1]
    return s
}
BEGIN {
    srand(seed)
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for (letters = 0; letters < 52; letters++) letter[letters + 1] = substr(alphabet, letters + 1, 1)
    if (enc == "utf8") split("\303\244 \303\266 \303\274 \303\204 \303\226 \303\234 \303\237 \303\251", extra, " ")
    if (enc == "cp1252") split("\344 \366 \374 \304 \326 \334 \337 \351", extra, " ")
    if (enc == "utf8" || enc == "cp1252") for (k = 1; k <= 8; k++) letter[++letters] = extra[k]
    for (i = 1; i <= inserts; i++) at[int(rand() * n) + 1]++
    for (i = 1; i <= n; i++) {
        line = sprintf("%08d %s %s;%s", i, word(12), word(14), word(11))
        print line > a
        while (at[i]-- > 0) print sprintf("inserted %06d %s", i, word(30)) > b
        if (rand() * 100 < changed) line = sprintf("%08d %s %s;%s", i, word(12), "CHANGED", word(18))
        print line > b
    }
}
