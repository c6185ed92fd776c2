# Runs dezzaro-autoplay as CTest does: -DTOOL=path -DWORK=dir.
# Checks the exit statuses of --help and of bad options, the printed lines,
# and that a traced run of two players over every column type with
# coefficients writes one valid JSON object per line with every event; that
# recorded games replay to the same totals, a record that goes wrong stops
# the replay at its line, and records cut short resume where they should.
function(expect_status expected)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${ARGN}: status ${status}, expected ${expected}\n${out}${err}")
  endif()
  if(expected EQUAL 2 AND NOT err MATCHES "usage: dezzaro-autoplay")
    message(FATAL_ERROR "${ARGN}: no usage on stderr")
  endif()
endfunction()

expect_status(0 --help)
foreach(bad "--games;0" "--players;7" "--types;0,5" "--types;0,1,2,3,4,4" "--types;1,"
            "--coefficients;2" "--seed;-1" "--bogus;1" "--games" "--controls;robot"
            "--controls;expert,,computer" "--controls;expert,expert,expert,expert,expert,expert,expert"
            "--tables;" "--record;" "--replay;" "--cut-check;0" "--replay;x;--cut-check;1")
  expect_status(2 ${bad})
endforeach()

set(trace ${WORK}/autoplay-trace.jsonl)
execute_process(COMMAND ${TOOL} --games 4 --seed 3 --players 2 --types 0,1,2,3,4
                        --coefficients 1 --trace ${trace}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "traced run failed: ${status}")
endif()
string(REGEX MATCHALL "game [0-9]+: -?[0-9]+ -?[0-9]+\n" games "${out}")
list(LENGTH games gameLines)
if(NOT gameLines EQUAL 4 OR NOT out MATCHES "seat 2: mean"
   OR NOT out MATCHES "\n[0-9]+ games per CPU-second\n[0-9]+ games per second\n$")
  message(FATAL_ERROR "unexpected output:\n${out}")
endif()

file(STRINGS ${trace} lines)
foreach(event game throw coefficient fill hold end)
  set(count_${event} 0)
endforeach()
foreach(line IN LISTS lines)
  string(JSON event ERROR_VARIABLE bad GET "${line}" event)
  if(bad)
    message(FATAL_ERROR "not JSON: ${line}")
  endif()
  math(EXPR count_${event} "${count_${event}} + 1")
  if(event STREQUAL "end")
    string(JSON seats LENGTH "${line}" totals)
    if(NOT seats EQUAL 2)
      message(FATAL_ERROR "end without two totals: ${line}")
    endif()
  elseif(event STREQUAL "throw" OR event STREQUAL "hold")
    string(JSON dice LENGTH "${line}" inPlay)
    if(NOT dice EQUAL 5)
      message(FATAL_ERROR "not five dice: ${line}")
    endif()
  endif()
endforeach()
# 4 games x 2 players x 5 columns: 13 fills and 1 coefficient per column.
foreach(check "game;4" "end;4" "fill;520" "coefficient;40")
  list(GET check 0 event)
  list(GET check 1 expected)
  if(NOT count_${event} EQUAL expected)
    message(FATAL_ERROR "${count_${event}} ${event} events, expected ${expected}")
  endif()
endforeach()
if(count_throw LESS 560 OR count_hold EQUAL 0)
  message(FATAL_ERROR "${count_throw} throws and ${count_hold} holds")
endif()

# Two games recorded, each replayed to the totals it was played to.
set(records ${WORK}/autoplay-records)
file(REMOVE_RECURSE ${records})
execute_process(COMMAND ${TOOL} --games 2 --seed 5 --players 2 --types 1,4 --coefficients 1
                        --controls computer,expert --record ${records}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "recorded run failed: ${status}")
endif()
foreach(game 1 2)
  string(REGEX MATCH "game ${game}:[-0-9 ]*\n" played "${out}")
  execute_process(COMMAND ${TOOL} --replay ${records}/game-${game}.rec
                  RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
  string(REPLACE "game ${game}:" "game 1:" played "${played}")
  if(NOT status EQUAL 0 OR NOT replayed STREQUAL played)
    message(FATAL_ERROR "game ${game} replayed to\n${replayed}${err}instead of\n${played}")
  endif()
endforeach()

# A line after the end, which the game refuses, and a line that is no
# command: the replay names each one's line.
file(STRINGS ${records}/game-1.rec lines)
list(LENGTH lines count)
math(EXPR after "${count} + 1")
file(READ ${records}/game-1.rec text)
foreach(bad "fill 0 0" "shout")
  file(WRITE ${records}/bad.rec "${text}${bad}\n")
  execute_process(COMMAND ${TOOL} --replay ${records}/bad.rec
                  RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "bad.rec:${after}: " OR replayed MATCHES "game")
    message(FATAL_ERROR "'${bad}' at line ${after}: status ${status}\n${replayed}${err}")
  endif()
endforeach()
expect_status(1 --replay ${records}/no-such.rec)

execute_process(COMMAND ${TOOL} --cut-check 30 --seed 2 RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0
   OR NOT out MATCHES "differ from the state after the last whole command: 0\nrecords refused: [0-9]+\n$")
  message(FATAL_ERROR "cut check: status ${status}\n${out}")
endif()
