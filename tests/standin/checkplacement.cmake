# Run after linking the stand-in: its image must sit at 0x400000 with no dynamic base, and
# its memory array must cover every address of the game's memory contract, at run time as in
# the file. Fails the build otherwise.
#   cmake -DEXE=<stand-in> -DSIZE=<array size> -DOBJDUMP=<objdump> -DNM=<nm> \
#         -P checkplacement.cmake

foreach(var EXE SIZE OBJDUMP NM)
  if(NOT ${var})
    message(FATAL_ERROR "checkplacement.cmake needs -D${var}=...")
  endif()
endforeach()

# The lowest contract address (the bounds signal) and the end of the last slot (26).
set(first 0x69C030)
set(player 0x7E4B8C)
math(EXPR end "0x821000 + 4 * 27" OUTPUT_FORMAT HEXADECIMAL)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE header RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()
if(NOT header MATCHES "ImageBase[ \t]+0*400000\n")
  message(FATAL_ERROR "the stand-in's image base is not 0x400000")
endif()
if(header MATCHES "DYNAMIC_BASE")
  message(FATAL_ERROR "the stand-in has a dynamic base: the system may move it")
endif()

# The section that holds the whole range, from the section table.
execute_process(COMMAND ${OBJDUMP} -h ${EXE} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -h ${EXE} failed")
endif()
string(REGEX MATCHALL "[0-9]+ +[.A-Za-z_$]+ +[0-9a-f]+ +[0-9a-f]+" rows "${table}")
set(holder "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE " +" ";" fields "${row}")
  list(GET fields 1 name)
  list(GET fields 2 size)
  list(GET fields 3 vma)
  math(EXPR start "0x${vma}")
  math(EXPR stop "0x${vma} + 0x${size}")
  if(start LESS_EQUAL first AND stop GREATER_EQUAL end)
    set(holder "${name}")
    math(EXPR start "${start}" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR stop "${stop}" OUTPUT_FORMAT HEXADECIMAL)
    set(holderRange "${start}..${stop}")
  endif()
endforeach()
if(holder STREQUAL "")
  message(FATAL_ERROR "no section of the stand-in spans ${first}..${end}:\n${table}")
endif()

# The array itself, not only its section.
execute_process(COMMAND ${NM} ${EXE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT symbols MATCHES "([0-9a-f]+) [BbDd] standin_memory\n")
  message(FATAL_ERROR "the stand-in has no symbol standin_memory")
endif()
math(EXPR arrayStart "0x${CMAKE_MATCH_1}")
math(EXPR arrayEnd "${arrayStart} + ${SIZE}")
if(arrayStart GREATER first OR arrayEnd LESS end OR player LESS arrayStart OR player GREATER arrayEnd)
  message(FATAL_ERROR "standin_memory at 0x${CMAKE_MATCH_1} does not cover ${first}..${end}")
endif()
math(EXPR arrayStart "${arrayStart}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR arrayEnd "${arrayEnd}" OUTPUT_FORMAT HEXADECIMAL)
message(STATUS "stand-in memory: section ${holder} ${holderRange}, standin_memory "
               "${arrayStart}..${arrayEnd} covers ${first}..${end} and ${player}")
