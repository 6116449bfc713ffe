# Writes a pair of text files for the file benchmark.
#   awk -v n=LINES -v changed=PERCENT -v inserts=COUNT -v seed=S -v a=FILE1 -v b=FILE2 -f gen_files.awk
# File 1 has n lines of about 48 characters; file 2 is file 1 with `changed` percent of the lines
# altered and `inserts` new lines put in at random places.
function word(len,   s, i) {
    s = ""
    for (i = 0; i < len; i++) s = s substr(alphabet, int(rand() * 52) + 1, 1)
    return s
}
BEGIN {
    srand(seed)
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for (i = 1; i <= inserts; i++) at[int(rand() * n) + 1]++
    for (i = 1; i <= n; i++) {
        line = sprintf("%08d %s %s;%s", i, word(12), word(14), word(11))
        print line > a
        while (at[i]-- > 0) print sprintf("inserted %06d %s", i, word(30)) > b
        if (rand() * 100 < changed) line = sprintf("%08d %s %s;%s", i, word(12), "CHANGED", word(18))
        print line > b
    }
}
