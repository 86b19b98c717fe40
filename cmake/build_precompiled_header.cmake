# Builds HEADER.gch with COMPILER and FLAGS, and HEADER.gch.sum, the checksum
# the compiler cache hashes in its place. The header is compiled to a
# temporary name and moved into place, so a unit compiled meanwhile sees
# either no precompiled header or a whole one.
file(SHA256 "${HEADER}" header_sum)
execute_process(
  COMMAND "${COMPILER}" ${FLAGS} -x c++-header "${HEADER}" -o "${HEADER}.gch.tmp"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "precompiling ${HEADER} failed (${result})")
endif()
string(SHA256 sum "${header_sum} ${COMPILER} ${COMPILER_VERSION} ${FLAGS}")
file(WRITE "${HEADER}.gch.sum.tmp" "${sum}\n")
# The sum first: the cache finds the header only once its sum is there.
file(RENAME "${HEADER}.gch.sum.tmp" "${HEADER}.gch.sum")
file(RENAME "${HEADER}.gch.tmp" "${HEADER}.gch")
