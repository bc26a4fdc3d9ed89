# palvo_library(<name> <folder> <deps...>): a static library palvo_<name> of
# every source in <folder>, include paths rooted at src/.
set(PALVO_LIBRARIES "" CACHE INTERNAL "")

function(palvo_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${folder}/*.h"
       "${PROJECT_SOURCE_DIR}/${folder}/*.qrc")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    set(stub "${PROJECT_BINARY_DIR}/stubs/palvo_${name}_empty.cpp")
    if(NOT EXISTS "${stub}")
      file(WRITE "${stub}" "// no sources yet\n")
    endif()
    list(APPEND sources "${stub}")
  endif()
  add_library(palvo_${name} STATIC ${sources})
  target_include_directories(palvo_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(palvo_${name} PUBLIC ${ARGN})
  target_compile_options(palvo_${name} PRIVATE -Wall -Wextra)
  set(PALVO_LIBRARIES "${PALVO_LIBRARIES};palvo_${name}" CACHE INTERNAL "")
endfunction()

