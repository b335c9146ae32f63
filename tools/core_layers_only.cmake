# Fails when a source of the companions includes a header of src/app: they are built
# from the core layers, so that they never construct the program's settings or windows.
# Usage: cmake -DTOOLS=<tools folder> -P core_layers_only.cmake
file(GLOB_RECURSE sources ${TOOLS}/*.cpp ${TOOLS}/*.h ${TOOLS}/*.def)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
  foreach(line IN LISTS lines)
    list(APPEND found "${source}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "headers of src/app included under tools/:\n${found}")
endif()
