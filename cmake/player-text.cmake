# Turns a UTF-8 text of the repository into a text for players on Windows: the project's version,
# the copyright line and its holder, and the release date filled in, CRLF line ends, and UTF-16LE
# after a byte order mark, which Notepad reads whatever the system's code page
# (packaging/CMakeLists.txt says why).
# cmake -DINPUT=in.txt -DOUTPUT=out.txt -DVERSION=1.0.0 -DRELEASE_DATE=2026/12/13
#       -DCOPYRIGHT_HEADER=h -DICONV=iconv -P player-text.cmake
file(READ ${INPUT} text)
file(STRINGS ${COPYRIGHT_HEADER} notice ENCODING UTF-8 REGEX "#define TROVEL_COPYRIGHT_NOTICE ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" TROVEL_COPYRIGHT "${notice}")
# "Copyright (C) 2026 Trovel 開発チーム" without its first three words: who holds it.
string(REGEX REPLACE "^Copyright \\(C\\) [0-9]+ " "" TROVEL_COPYRIGHT_HOLDER "${TROVEL_COPYRIGHT}")
set(TROVEL_RELEASE_DATE ${RELEASE_DATE})
set(PROJECT_VERSION ${VERSION})
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
# The byte order mark, U+FEFF, as its UTF-8 bytes: iconv writes it as FF FE. (iconv's own "UTF-16"
# would choose the byte order by the machine that builds.)
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT}.utf-8 "${byte_order_mark}${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t UTF-16LE ${OUTPUT}.utf-8 OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE failed ERROR_VARIABLE error)
file(REMOVE ${OUTPUT}.utf-8)
if(failed)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${INPUT} does not convert to UTF-16LE: ${error}")
endif()
