# The processing program's example settings name the Graphs folder they were made in, a
# folder of the build tree: without the entry the program asks for a folder when it needs one.
#   cmake -DSETTINGS=<ORVI.ini> -P StripGraphsFolder.cmake
file(STRINGS "${SETTINGS}" lines)
set(kept "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(NOT line MATCHES "^ORVI=")
    string(APPEND kept "${line}\r\n")
  endif()
endforeach()
file(WRITE "${SETTINGS}" "${kept}")
