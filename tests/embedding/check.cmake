# Configures tests/embedding (this project added with add_subdirectory) and
# builds the report designs' copy: the embedded project finds its own files.
# -DSOURCE=<project folder> -DBINARY=<scratch folder> -DGENERATOR=<generator>
file(REMOVE_RECURSE "${BINARY}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}/tests/embedding" -B "${BINARY}" -G "${GENERATOR}"
                        "-DPALVO_SOURCE=${SOURCE}"
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "embedded: the configure failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target palvo_report_designs RESULT_VARIABLE built)
file(GLOB copied "${BINARY}/palvo/share/palvo/Reports/*.json")
if(NOT built EQUAL 0 OR NOT copied)
  message(FATAL_ERROR "embedded: the report designs were not copied into the share folder")
endif()
