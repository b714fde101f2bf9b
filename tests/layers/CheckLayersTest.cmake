# The layering check on small trees: each case is one file including one
# other under the real table (cmake/layers.txt); the check must pass or fail
# as the case says.
#   cmake -DROOT=<source dir> -DWORK=<scratch dir> -P CheckLayersTest.cmake
set(cases
  # including file          included file                 expected
  "frontend/a.cpp           codegen/genzk.h               fail"
  "preprocessor/a.cpp       object/objlayer.h             fail"
  "frontend/a.cpp           driver/main.h                 fail"
  "driver/list.cpp          frontend/pcode.h              fail"
  "object/coffutil.cpp      frontend/types.h              fail"
  "object/coffutil.cpp      driver/cerror.h               fail"
  "instruction-set/a.cpp    driver/list.h                 fail"
  "frontend/a.cpp           stray/x.h                     fail"
  "object/coffutil.cpp      instruction-set/instset.h     pass"
  "frontend/a.cpp           object/coffutil.h             pass"
  "frontend/a.cpp           codegen/asmzk.h               pass"
  "codegen/genzk.cpp        frontend/pcode.h              pass"
  "object/objlayer.cpp      codegen/genlayer.h            pass"
  "driver/pipeline.cpp      optimiser/optasm.h            pass"
)
set(failures 0)
set(n 0)
foreach(row IN LISTS cases)
  string(REGEX REPLACE "[ \t]+" ";" words "${row}")
  list(GET words 0 from)
  list(GET words 1 to)
  list(GET words 2 want)
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/case${n})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree}/cmake)
  file(COPY ${ROOT}/cmake/layers.txt ${ROOT}/cmake/CheckLayers.cmake DESTINATION ${tree}/cmake)
  file(WRITE ${tree}/${to} "")
  file(WRITE ${tree}/${from} "#include \"${to}\"\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${tree}/stamp -P ${tree}/cmake/CheckLayers.cmake
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${from} including ${to}: expected ${want}, got ${got}\n${err}")
    math(EXPR failures "${failures} + 1")
  elseif(got STREQUAL "fail" AND NOT err MATCHES "${from}")
    message(SEND_ERROR "${from} including ${to}: the report does not name the file\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} of ${n} cases wrong")
endif()
message(STATUS "${n} cases right")
