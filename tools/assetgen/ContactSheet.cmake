# cmake -DMONTAGE=exe -DDATA=dir -DSHEET=file -P ContactSheet.cmake
# One picture of every generated PNG, labelled, for reviewing the art.
file(GLOB_RECURSE pictures RELATIVE "${DATA}" "${DATA}/*.png")
list(SORT pictures)
execute_process(COMMAND "${MONTAGE}" -label "%f" -pointsize 10 -geometry 128x128+4+4
                        -background "#404048" -fill white -tile 10x ${pictures} "${SHEET}"
                WORKING_DIRECTORY "${DATA}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "contact sheet not written")
endif()
