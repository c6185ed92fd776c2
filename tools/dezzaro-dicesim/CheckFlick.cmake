# dezzaro-dicesim's --flick as CTest runs it: -DTOOL=path. A gesture that
# cannot be a pointer's motion is refused with the usage and status 2; a
# good one throws.
foreach(bad "1,2" "1,2,0" "1,2,-5" "a,2,100" "20000,0,100" "1,2,3,4" "1,,100")
  execute_process(COMMAND ${TOOL} --throws 1 --flick ${bad}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 2 OR NOT err MATCHES "--flick wants DX,DY,MS")
    message(FATAL_ERROR "--flick ${bad}: status ${status}, ${err}")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} --throws 20 --flick 180,-180,100
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "dice off the table: 0")
  message(FATAL_ERROR "a fast diagonal flick: status ${status}\n${out}")
endif()
