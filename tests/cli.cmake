# The dump's contract at the command line: exit codes, stdout and stderr.
execute_process(COMMAND ${BRINDLE} --dump ${DATA}/no-such-file.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "unreadable file: expected exit 2, got ${rc}")
endif()
if(NOT err MATCHES "no-such-file.ini")
  message(FATAL_ERROR "unreadable file: stderr does not name the file: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unreadable file: stdout should be empty: ${out}")
endif()

execute_process(COMMAND ${BRINDLE} --dump ${DATA}/basic/input.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readable file: expected exit 0, got ${rc}: ${err}")
endif()
string(JSON file GET "${out}" file)
if(NOT file STREQUAL "input.ini")
  message(FATAL_ERROR "readable file: \"file\" is ${file}")
endif()
string(JSON pass GET "${out}" general Password)
if(NOT pass STREQUAL "********")
  message(FATAL_ERROR "the password is not masked: ${pass}")
endif()

execute_process(COMMAND ${BRINDLE} --dump ${DATA}/basic/input.ini --reveal-secrets
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(JSON pass GET "${out}" general Password)
if(pass STREQUAL "********" OR pass STREQUAL "")
  message(FATAL_ERROR "--reveal-secrets does not show the password")
endif()

execute_process(COMMAND ${BRINDLE} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version: exit ${rc}, output ${out}")
endif()

# ---- Inputs that are no regular file or too large: one line on stderr, exit 2, no hang ----
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND mkfifo ${WORK}/pipe.ini RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${rc}")
endif()
execute_process(COMMAND truncate -s 65M ${WORK}/huge.ini RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "truncate failed: ${rc}")
endif()
foreach(case "pipe.ini|${WORK}/pipe.ini|not a regular file"
             "dev-zero|/dev/zero|not a regular file"
             "folder|${WORK}|not a regular file"
             "65 MiB|${WORK}/huge.ini|too large for a server INI")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  list(GET parts 2 reason)
  # The time limit only keeps a hang from stalling the run; nothing is measured.
  execute_process(COMMAND ${BRINDLE} --dump ${path} TIMEOUT 120
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${name}: expected exit 2, got ${rc}: ${err}")
  endif()
  if(NOT err STREQUAL "brindle: cannot read ${path}: ${reason}\n")
    message(FATAL_ERROR "${name}: expected one line with the reason, got: ${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${name}: stdout should be empty")
  endif()
endforeach()

# ---- A dump that cannot be written fails: on the final flush (small) or mid-way (large) ----
set(large "")
foreach(i RANGE 3000)
  string(APPEND large "vehicle = 130 ${i}.5 -20.25 10 90 1 1\r\n")
endforeach()
file(WRITE ${WORK}/large.ini "${large}")
foreach(input ${DATA}/basic/input.ini ${WORK}/large.ini)
  execute_process(COMMAND sh -c "exec \"$0\" --dump \"$1\" > /dev/full" ${BRINDLE} ${input}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "dump of ${input} to /dev/full: expected exit 2, got ${rc}")
  endif()
  if(NOT err STREQUAL "brindle: cannot write the dump: No space left on device\n")
    message(FATAL_ERROR "dump of ${input} to /dev/full: expected one line, got: ${err}")
  endif()
endforeach()

# ---- File names keep their bytes: UTF-8 shows as is, a byte that is not UTF-8 as U+FFFD ----
file(COPY_FILE ${DATA}/basic/input.ini "${WORK}/café.ini")
execute_process(COMMAND ${BRINDLE} --dump "${WORK}/café.ini"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "UTF-8 name: expected exit 0, got ${rc}: ${err}")
endif()
string(JSON file GET "${out}" file)
if(NOT file STREQUAL "café.ini")
  message(FATAL_ERROR "UTF-8 name: \"file\" is ${file}")
endif()
# The Latin-1 byte E9 cannot be written in this file's text: the shell makes the name.
execute_process(
  COMMAND sh -c "name=\"$1/$(printf 'caf\\351.ini')\"; cp \"$2\" \"$name\" && exec \"$0\" --dump \"$name\""
          ${BRINDLE} ${WORK} ${DATA}/basic/input.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "non-UTF-8 name: expected exit 0, got ${rc}: ${err}")
endif()
string(JSON file GET "${out}" file)
if(NOT file STREQUAL "caf�.ini")
  message(FATAL_ERROR "non-UTF-8 name: \"file\" is ${file}")
endif()
string(JSON players GET "${out}" general MaxPlayers)
if(players STREQUAL "")
  message(FATAL_ERROR "non-UTF-8 name: the file was not read")
endif()
