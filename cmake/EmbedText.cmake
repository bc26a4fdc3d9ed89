# cmake -DIN=<file> -DOUT=<file> -P EmbedText.cmake: writes the text of IN as
# one C++ raw string literal into OUT, for a source to #include.
file(READ "${IN}" text)
file(WRITE "${OUT}.tmp" "R\"palvo_text(${text})palvo_text\"\n")
file(RENAME "${OUT}.tmp" "${OUT}")
