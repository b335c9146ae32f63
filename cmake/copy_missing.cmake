# Copies the file FROM, or every file of the folder FROM with its subfolders, into the
# folder TO, passing over every file that is already there: a tag file, key file or
# picture that the user has (even an empty one) is never overwritten.
#   cmake -DFROM=<file or folder> -DTO=<folder> -P copy_missing.cmake
if(IS_DIRECTORY "${FROM}")
  get_filename_component(name "${FROM}" NAME)
  file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
  set(base "${FROM}")
  set(TO "${TO}/${name}")
  file(MAKE_DIRECTORY "${TO}")
else()
  get_filename_component(base "${FROM}" DIRECTORY)
  get_filename_component(files "${FROM}" NAME)
endif()
foreach(file IN LISTS files)
  if(NOT EXISTS "${TO}/${file}" AND NOT IS_SYMLINK "${TO}/${file}")
    get_filename_component(folder "${TO}/${file}" DIRECTORY)
    file(COPY "${base}/${file}" DESTINATION "${folder}")
  endif()
endforeach()
