# The names of the locale pack's messages, as one generated header: a line
# "# IDS_NAME" right above a message of framework/resources/en-US.txt names
# it, and gen/framework/resources/locale_message_ids.h holds
#   inline constexpr int IDS_NAME = <id>;
# for each named message. Code takes its texts by those names, so a text the
# code asks for is one the pack has (a name with no message does not
# compile), and the numbers live only in the listing.
#
# Written at configure time, and only when its text changes (so an edit of
# an unnamed message rebuilds nothing); the listing is a configure input, so
# ninja configures again when it changes.
set(_listing "${CMAKE_SOURCE_DIR}/framework/resources/en-US.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_listing}")
file(STRINGS "${_listing}" _lines ENCODING UTF-8)
set(_header "// Generated from framework/resources/en-US.txt by cmake/locale_message_ids.cmake.\n")
string(APPEND _header "#ifndef FRAMEWORK_RESOURCES_LOCALE_MESSAGE_IDS_H_\n")
string(APPEND _header "#define FRAMEWORK_RESOURCES_LOCALE_MESSAGE_IDS_H_\n\n")
set(_pending_name "")
set(_names "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^# (IDS_[A-Z0-9_]+)$")
    if(NOT _pending_name STREQUAL "")
      message(FATAL_ERROR "en-US.txt: ${_pending_name} names no message")
    endif()
    set(_pending_name "${CMAKE_MATCH_1}")
  elseif(NOT _pending_name STREQUAL "")
    if(NOT _line MATCHES "^([0-9]+) ")
      message(FATAL_ERROR "en-US.txt: ${_pending_name} is not right above a message")
    endif()
    if(_pending_name IN_LIST _names)
      message(FATAL_ERROR "en-US.txt: ${_pending_name} names two messages")
    endif()
    list(APPEND _names "${_pending_name}")
    string(APPEND _header "inline constexpr int ${_pending_name} = ${CMAKE_MATCH_1};\n")
    set(_pending_name "")
  endif()
endforeach()
if(NOT _pending_name STREQUAL "")
  message(FATAL_ERROR "en-US.txt: ${_pending_name} names no message")
endif()
string(APPEND _header "\n#endif  // FRAMEWORK_RESOURCES_LOCALE_MESSAGE_IDS_H_\n")
set(_out "${CMAKE_BINARY_DIR}/gen/framework/resources/locale_message_ids.h")
if(EXISTS "${_out}")
  file(READ "${_out}" _old)
else()
  set(_old "")
endif()
if(NOT _old STREQUAL _header)
  file(WRITE "${_out}" "${_header}")
endif()
