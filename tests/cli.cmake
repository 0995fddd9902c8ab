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
