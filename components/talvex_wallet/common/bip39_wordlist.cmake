# The BIP-39 English word list comes from Debian's python3-mnemonic package
# (only its data file is used). It is found through dpkg, checked against the
# list's published SHA-256, and turned into a C++ table under gen/.
set(_bip39_list "")
execute_process(COMMAND dpkg -L python3-mnemonic
                OUTPUT_VARIABLE _bip39_files ERROR_QUIET
                RESULT_VARIABLE _bip39_dpkg)
if(_bip39_dpkg EQUAL 0)
  string(REGEX MATCH "[^\n]*/wordlist/english\\.txt" _bip39_list "${_bip39_files}")
endif()
if(NOT _bip39_list OR NOT EXISTS "${_bip39_list}")
  set(_bip39_list "/usr/lib/python3/dist-packages/mnemonic/wordlist/english.txt")
endif()
if(NOT EXISTS "${_bip39_list}")
  message(FATAL_ERROR "BIP-39 English word list not found: install python3-mnemonic (tools/setup.sh)")
endif()
file(SHA256 "${_bip39_list}" _bip39_sha)
if(NOT _bip39_sha STREQUAL "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda")
  message(FATAL_ERROR "BIP-39 English word list ${_bip39_list} has an unexpected digest ${_bip39_sha}")
endif()
file(STRINGS "${_bip39_list}" _bip39_words)
list(LENGTH _bip39_words _bip39_count)
if(NOT _bip39_count EQUAL 2048)
  message(FATAL_ERROR "BIP-39 English word list has ${_bip39_count} words, not 2048")
endif()
set(_bip39_body "// Generated from ${_bip39_list} (Debian python3-mnemonic); do not edit.\n")
foreach(_word ${_bip39_words})
  string(APPEND _bip39_body "\"${_word}\",\n")
endforeach()
set(TALVEX_BIP39_WORDS_INC
    "${CMAKE_BINARY_DIR}/gen/components/talvex_wallet/common/bip39_english_words.inc")
file(CONFIGURE OUTPUT "${TALVEX_BIP39_WORDS_INC}" CONTENT "${_bip39_body}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_bip39_list}")
