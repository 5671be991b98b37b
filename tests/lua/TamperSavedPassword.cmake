# Copies a writable directory and cuts the protected password saved in slot 0
# of the copy's stored settings, as a changed or damaged file would hold it.
#   -DFROM=<writable dir> -DTO=<the copy, replaced>
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
file(READ "${TO}/UserDefault.xml" settings)
string(REGEX REPLACE "(key=\"password_0\" value=\"mpw1:[^\"][^\"][^\"][^\"][^\"][^\"][^\"][^\"])[^\"]*\""
  "\\1\"" cut "${settings}")
if(cut STREQUAL settings)
  message(FATAL_ERROR "no protected password in slot 0 of ${FROM}/UserDefault.xml")
endif()
file(WRITE "${TO}/UserDefault.xml" "${cut}")
