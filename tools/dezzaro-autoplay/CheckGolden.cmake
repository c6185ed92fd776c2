# Replays the recorded runs of golden/runs.txt (name, then options, seed 7) as
# CTest does: -DTOOL=path -DGOLDEN=dir -DWORK=dir. Each run must write its
# recorded trace and game totals byte for byte: the computer's decisions, the
# order of the random draws and the scoring may not change unnoticed.
file(STRINGS ${GOLDEN}/runs.txt runs)
foreach(run IN LISTS runs)
  separate_arguments(words UNIX_COMMAND "${run}")
  list(POP_FRONT words name)
  set(trace ${WORK}/golden-${name}.jsonl)
  execute_process(COMMAND ${TOOL} --seed 7 --trace ${trace} ${words}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: status ${status}")
  endif()
  file(READ ${GOLDEN}/${name}.totals expectedTotals)
  string(REGEX MATCHALL "game [0-9]+:[-0-9 ]*\n" totals "${out}")
  string(JOIN "" totals ${totals})
  if(NOT totals STREQUAL expectedTotals)
    message(FATAL_ERROR "${name}: totals\n${totals}expected\n${expectedTotals}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${trace} ${GOLDEN}/${name}.jsonl
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name}: the trace differs from ${GOLDEN}/${name}.jsonl")
  endif()
endforeach()
