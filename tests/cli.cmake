# The command line's contract (the dump and the edit): exit codes, stdout, stderr and files.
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

# The help names the server as the README does, and by no other name.
execute_process(COMMAND ${BRINDLE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "server INI of a Torvane server" OR out MATCHES "Vice City")
  message(FATAL_ERROR "--help: exit ${rc}, output ${out}")
endif()
foreach(option "--check" "--set <KEY=VALUE>" "--add-class <LINE>" "--add-vehicle <LINE>"
               "--delete <class.N|vehicle.N>" "vehicle.N.FIELD")
  string(FIND "${out}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--help does not list ${option}: ${out}")
  endif()
endforeach()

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
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  list(GET fields 2 reason)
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

# ---- The edit command: --set KEY=VALUE... FILE.ini [--output OUT.ini] ----
set(EDIT ${WORK}/edit)
file(REMOVE_RECURSE ${EDIT})
file(MAKE_DIRECTORY ${EDIT})

# Fails unless the two files hold the same bytes.
function(expect_same_bytes what a b)
  file(SHA256 ${a} hash_a)
  file(SHA256 ${b} hash_b)
  if(NOT hash_a STREQUAL hash_b)
    message(FATAL_ERROR "${what}: ${a} and ${b} differ")
  endif()
endfunction()

# The edit runs with no display at all (a window would abort without one), whichever way its
# options are spelled.
set(NO_DISPLAY ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    QT_QPA_PLATFORM=xcb)

# Round trip: --output with no --set copies every test input byte for byte and leaves it be.
file(GLOB inputs ${DATA}/*/input.ini)
list(LENGTH inputs count)
if(count LESS 6)
  message(FATAL_ERROR "round trip: only ${count} test inputs found")
endif()
foreach(input ${inputs})
  file(REMOVE_RECURSE ${EDIT}/trip)
  file(MAKE_DIRECTORY ${EDIT}/trip)
  file(COPY_FILE ${input} ${EDIT}/trip/input.ini)
  execute_process(
    COMMAND ${NO_DISPLAY} ${BRINDLE} ${EDIT}/trip/input.ini --output ${EDIT}/trip/copy.ini
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "round trip of ${input}: exit ${rc}, stdout ${out}, stderr ${err}")
  endif()
  expect_same_bytes("round trip of ${input}" ${input} ${EDIT}/trip/copy.ini)
  expect_same_bytes("round trip of ${input} (the file itself)" ${input} ${EDIT}/trip/input.ini)
  file(GLOB left RELATIVE ${EDIT}/trip ${EDIT}/trip/*)
  list(SORT left)
  if(NOT left STREQUAL "copy.ini;input.ini")
    message(FATAL_ERROR "round trip of ${input}: the folder holds ${left}")
  endif()
endforeach()

# An edit in place: the dump of the saved file shows it, the backup holds the old bytes,
# nothing is printed.
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/server.ini)
execute_process(
  COMMAND ${NO_DISPLAY} ${BRINDLE} --set=maxplayers=16 --set=class.2.weapon1=30
          "--set=Game Name=Edited" ${EDIT}/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "edit in place: exit ${rc}, stdout ${out}, stderr ${err}")
endif()
expect_same_bytes("the backup" ${DATA}/basic/input.ini ${EDIT}/server.ini.bak)
execute_process(COMMAND ${BRINDLE} --dump ${EDIT}/server.ini --reveal-secrets
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(JSON players GET "${out}" general MaxPlayers)
string(JSON name GET "${out}" general GameName)
string(JSON class GET "${out}" classes 1)
string(JSON first GET "${out}" classes 0)
if(NOT players STREQUAL "16" OR NOT name STREQUAL "\"Edited\""
   OR NOT class STREQUAL "0 24 -380.0 -540.0 17.2 0 30 100 0 0 0 0"
   OR NOT first STREQUAL "0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0")
  message(FATAL_ERROR "the dump does not show the edit: ${players}, ${name}, ${class}, ${first}")
endif()

# With --output the edit goes to the output only: the file stays and gets no backup.
file(REMOVE_RECURSE ${EDIT}/out)
file(MAKE_DIRECTORY ${EDIT}/out)
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/out/server.ini)
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --set "WorldBounds=10 -10 8 -8"
          ${EDIT}/out/server.ini --output ${EDIT}/out/edited.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "edit to an output: exit ${rc}, stdout ${out}, stderr ${err}")
endif()
expect_same_bytes("the file beside an output" ${DATA}/basic/input.ini ${EDIT}/out/server.ini)
if(EXISTS ${EDIT}/out/server.ini.bak)
  message(FATAL_ERROR "an edit to an output made a backup of the file")
endif()
execute_process(COMMAND ${BRINDLE} --dump ${EDIT}/out/edited.ini OUTPUT_VARIABLE out)
string(JSON bounds GET "${out}" general WorldBoundsText)
if(NOT bounds STREQUAL "10 -10 8 -8")
  message(FATAL_ERROR "the output does not hold the edit: ${bounds}")
endif()

# Lines added and deleted among the assignments, in the order given: a later step numbers the
# lines as the earlier ones left them.
file(REMOVE_RECURSE ${EDIT}/lines)
file(MAKE_DIRECTORY ${EDIT}/lines)
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/lines/server.ini)
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} ${EDIT}/lines/server.ini
          --delete vehicle.1 --add-vehicle "131 5 6 7 45 -1 -1" --set vehicle.3.x=8
          --add-class "0 50 1 2 3 0 0 0 0 0 0 0" --delete=class.4 --set=class.3.model=51
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "lines added and deleted: exit ${rc}, stdout ${out}, stderr ${err}")
endif()
expect_same_bytes("the backup of lines added and deleted" ${DATA}/basic/input.ini
  ${EDIT}/lines/server.ini.bak)
execute_process(COMMAND ${BRINDLE} --dump ${EDIT}/lines/server.ini OUTPUT_VARIABLE out)
string(JSON classes GET "${out}" classes)
string(JSON vehicles GET "${out}" vehicles)
string(REGEX REPLACE "[ \n]+" " " classes "${classes}")
string(REGEX REPLACE "[ \n]+" " " vehicles "${vehicles}")
set(want_classes "[ \"0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\", \"0 24 -380.0 -540.0 17.2 0 18 100 0 0 0 0\", \"0 51 1 2 3 0 0 0 0 0 0 0\", \"1 97 97.0 -1482.0 10.4 0 22 80 0 0 0 0\" ]")
set(want_vehicles "[ \"145.5 -110.0 25.0 10.0 90 2 2\", \"236 -120.0 30.0 10.0 180 3 3\", \"131 8 6 7 45 -1 -1\" ]")
if(NOT classes STREQUAL want_classes OR NOT vehicles STREQUAL want_vehicles)
  message(FATAL_ERROR "lines added and deleted: the dump shows\n${classes}\n${vehicles}")
endif()

# ---- Every refusal: exit 2, one line on stderr naming what was wrong, nothing written ----
file(REMOVE_RECURSE ${EDIT}/refused)
file(MAKE_DIRECTORY ${EDIT}/refused)
set(FILE ${EDIT}/refused/server.ini)
file(COPY_FILE ${DATA}/basic/input.ini ${FILE})
# expect_refused(NAME LINE ARGUMENTS...): LINE is the whole stderr, without its line end.
function(expect_refused name line)
  execute_process(COMMAND ${BRINDLE} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${name}: expected exit 2, got ${rc}: ${err}")
  endif()
  if(NOT err STREQUAL "brindle: ${line}\n")
    message(FATAL_ERROR "${name}: expected the line\nbrindle: ${line}\ngot:\n${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${name}: stdout should be empty: ${out}")
  endif()
  expect_same_bytes("${name}: the file" ${DATA}/basic/input.ini ${FILE})
  file(GLOB left RELATIVE ${EDIT}/refused ${EDIT}/refused/*)
  if(NOT left STREQUAL "server.ini")
    message(FATAL_ERROR "${name}: the folder holds ${left}")
  endif()
endfunction()

expect_refused("unknown key"
  "cannot apply --set nosuchkey=1: unknown key \"nosuchkey\": a general key (such as MaxPlayers) or class.N.FIELD"
  --set maxplayers=16 --set nosuchkey=1 ${FILE})
expect_refused("class number"
  "cannot apply --set class.5.x=1: there is no class 5: the file has 4 class lines"
  --set class.5.x=1 ${FILE} --output ${EDIT}/refused/out.ini)
expect_refused("class field"
  "cannot apply --set class.1.gun=1: there is no class field \"gun\" (team, model, x, y, z, angle, weapon1, ammo1, weapon2, ammo2, weapon3, ammo3)"
  --set class.1.gun=1 ${FILE})
expect_refused("missing ="
  "cannot apply --set maxplayers: no \"=\" between the key and the value"
  --set maxplayers ${FILE})
expect_refused("a value the file cannot hold"
  "cannot apply --set gamename=a;b: a value cannot hold \";\": the reader ends it there"
  "--set" "gamename=a\;b" ${FILE})
expect_refused("a line to delete that is not there"
  "cannot apply --delete vehicle.4: there is no vehicle 4: the file has 3 vehicle lines"
  --add-class "1 5" --delete vehicle.4 ${FILE})
expect_refused("a class line for no team"
  "cannot apply --add-class x 5: a class line starts with its team number, 0 to 15"
  --add-class "x 5" ${FILE})
expect_refused("--delete with --dump"
  "--set and --output cannot go with --dump, --reveal-secrets or --game-dir"
  --dump --delete class.1 ${FILE})
expect_refused("--set with --dump"
  "--set and --output cannot go with --dump, --reveal-secrets or --game-dir"
  --dump --set maxplayers=16 ${FILE})
expect_refused("--output with --dump"
  "--set and --output cannot go with --dump, --reveal-secrets or --game-dir"
  --output ${EDIT}/refused/out.ini --dump ${FILE})
expect_refused("no FILE"
  "--set and --output need exactly one FILE.ini"
  --set maxplayers=16)
expect_refused("two outputs"
  "--output can be given once"
  ${FILE} --output ${EDIT}/refused/a.ini --output ${EDIT}/refused/b.ini)
expect_refused("unreadable FILE"
  "cannot read ${EDIT}/refused/missing.ini: No such file or directory"
  --set maxplayers=16 ${EDIT}/refused/missing.ini)

# ---- A read-only folder: the save fails with one line naming the file, nothing changes ----
# Root writes anywhere, so the program runs as a user the permissions apply to.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(AS_USER "")
if(uid STREQUAL "0")
  set(AS_USER setpriv --reuid=65534 --regid=65534 --clear-groups)
endif()
file(REMOVE_RECURSE ${EDIT}/ro)
file(MAKE_DIRECTORY ${EDIT}/ro)
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/ro/server.ini)
# The file itself may be written: only the folder stands in the way.
file(CHMOD ${EDIT}/ro/server.ini PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ GROUP_WRITE
  WORLD_READ WORLD_WRITE)
file(CHMOD ${EDIT}/ro DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
foreach(case "an output in it|${EDIT}/out/server.ini|--output|${EDIT}/ro/out.ini|${EDIT}/ro/out.ini"
             "in place|${EDIT}/ro/server.ini|--set|maxplayers=16|${EDIT}/ro/server.ini")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 input)
  list(GET fields 2 option)
  list(GET fields 3 value)
  list(GET fields 4 target)
  execute_process(COMMAND ${AS_USER} ${BRINDLE} ${input} ${option} ${value}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "read-only folder, ${name}: expected exit 2, got ${rc}: ${err}")
  endif()
  if(NOT err MATCHES "^brindle: cannot save ${target}: [^\n]+\n$")
    message(FATAL_ERROR "read-only folder, ${name}: expected one line naming ${target}, got: ${err}")
  endif()
  expect_same_bytes("read-only folder, ${name}" ${DATA}/basic/input.ini ${EDIT}/ro/server.ini)
  file(GLOB left RELATIVE ${EDIT}/ro ${EDIT}/ro/*)
  if(NOT left STREQUAL "server.ini")
    message(FATAL_ERROR "read-only folder, ${name}: the folder holds ${left}")
  endif()
endforeach()
file(CHMOD ${EDIT}/ro DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---- The checks the window runs before a save: a value that fails them is refused ----
# Each case: name|expected stderr line (without "brindle: ")|arguments (";" between them);
# the line may hold ";" itself.
function(split_case case)
  string(FIND "${case}" "|" first)
  string(SUBSTRING "${case}" 0 ${first} name)
  math(EXPR after "${first} + 1")
  string(SUBSTRING "${case}" ${after} -1 rest)
  string(FIND "${rest}" "|" second REVERSE)
  string(SUBSTRING "${rest}" 0 ${second} line)
  math(EXPR after "${second} + 1")
  string(SUBSTRING "${rest}" ${after} -1 arguments)
  set(name "${name}" PARENT_SCOPE)
  set(line "${line}" PARENT_SCOPE)
  set(arguments "${arguments}" PARENT_SCOPE)
endfunction()
foreach(case
    "a listen port that is no number|cannot apply --set listenport=abc: Listen port must be a port number from 1 to 65535, not 'abc' (--force writes it anyway)|--set;listenport=abc"
    "a listen port above 65535|cannot apply --set ListenPort=70000: Listen port must be a port number from 1 to 65535, not '70000' (--force writes it anyway)|--set;ListenPort=70000"
    "a remote console port of 0|cannot apply --set rconport=0: Remote console port must be a port number from 1 to 65535, not '0' (--force writes it anyway)|--set;rconport=0"
    "a player count out of range|cannot apply --set maxplayers=1000000: Maximum players must be a number from 1 to 50, not '1000000' (--force writes it anyway)|--set;maxplayers=1000000"
    "teams that are no number|cannot apply --set teams=abc: Gameplay must be a number (0 or more: teams, -1: FFA), not 'abc' (--force writes it anyway)|--set;teams=abc"
    "a class in no team|cannot apply --set class.1.team=99: Team must be a team number from 0 to 15, not '99' (--force writes it anyway)|--set;class.1.team=99"
    "a class model that is no number|cannot apply --set class.1.model=abc: Model must be a model number, 0 or more, not 'abc' (--force writes it anyway)|--set;class.1.model=abc"
    "a vehicle line that is no vehicle|cannot apply --add-vehicle abc: Model must be a vehicle model from 130 to 236, not 'abc' (--force writes it anyway)|--add-vehicle;abc"
    "a vehicle field|cannot apply --set vehicle.2.colour1=red: Colour1 must be a colour number (-1: random), not 'red' (--force writes it anyway)|--set;vehicle.2.colour1=red"
    "a class line with two bad fields|cannot apply --add-class 1 96 x 0 0 0 gun: X must be a number, not 'x'; Weapon1 must be a weapon number, 0 or more, not 'gun' (--force writes it anyway)|--add-class;1 96 x 0 0 0 gun"
    "a good value before a bad one writes nothing|cannot apply --set listenport=0: Listen port must be a port number from 1 to 65535, not '0' (--force writes it anyway)|--set;maxplayers=16;--set;listenport=0")
  split_case("${case}")
  expect_refused("${name}" "${line}" ${arguments} ${FILE})
  expect_refused("${name}, to an output" "${line}" ${arguments} ${FILE} --output ${EDIT}/refused/out.ini)
endforeach()

# --force writes them all the same, saying on stderr which checks failed, exit 0.
file(REMOVE_RECURSE ${EDIT}/forced)
file(MAKE_DIRECTORY ${EDIT}/forced)
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/forced/server.ini)
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --force --set listenport=99999 --set maxplayers=16
          --add-vehicle abc ${EDIT}/forced/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(want "brindle: --force: --set listenport=99999 fails its check: Listen port must be a port number from 1 to 65535, not '99999'\nbrindle: --force: --add-vehicle abc fails its check: Model must be a vehicle model from 130 to 236, not 'abc'\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL want)
  message(FATAL_ERROR "--force: exit ${rc}, stdout ${out}, stderr:\n${err}")
endif()
execute_process(COMMAND ${BRINDLE} --dump ${EDIT}/forced/server.ini OUTPUT_VARIABLE out)
string(JSON port GET "${out}" general ListenPort)
string(JSON players GET "${out}" general MaxPlayers)
string(JSON vehicle GET "${out}" vehicles 3)
if(NOT port STREQUAL "99999" OR NOT players STREQUAL "16" OR NOT vehicle STREQUAL "abc")
  message(FATAL_ERROR "--force did not write: ${port}, ${players}, ${vehicle}")
endif()
expect_same_bytes("--force keeps the backup" ${DATA}/basic/input.ini ${EDIT}/forced/server.ini.bak)
# Values that pass print nothing with --force either.
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --force --set listenport=65535 ${EDIT}/forced/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--force with good values: exit ${rc}, stdout ${out}, stderr ${err}")
endif()
# --force writes nothing the file cannot hold.
expect_refused("--force and a value the file cannot hold"
  "cannot apply --set gamename=a;b: a value cannot hold \";\": the reader ends it there"
  --force "--set" "gamename=a\;b" ${FILE})
execute_process(COMMAND ${BRINDLE} --help OUTPUT_VARIABLE out)
string(FIND "${out}" "--force" at)
if(at EQUAL -1)
  message(FATAL_ERROR "--help does not list --force: ${out}")
endif()

# ---- Error lines: control characters escaped, a password's value never printed ----
string(ASCII 27 ESC)
string(ASCII 13 CR)
string(ASCII 127 DEL)
string(ASCII 7 BEL)
foreach(case
    "an escape in a value|cannot apply --set gamename=a\\x1bc=b: a value cannot hold \"=\": the reader ends it there|--set;gamename=a${ESC}c=b"
    "a line end in a value|cannot apply --set gamename=a\\r\\nb: a value cannot hold a line end|--set;gamename=a${CR}\nb"
    "DEL and BEL in a key|cannot apply --set x\\x7f\\x07=1: unknown key \"x\\x7f\\x07\": a general key (such as MaxPlayers) or class.N.FIELD|--set;x${DEL}${BEL}=1"
    "an admin password the file cannot hold|cannot apply --set AdminPassword=********: the password holds a character the file cannot hold|--set;AdminPassword=s3cr=t"
    "a password with a line end|cannot apply --set password=********: the password holds a character the file cannot hold|--set;password=top${CR}\nsecret"
    "a password beyond 8-bit text|cannot apply --set Password=********: the password holds a character the file cannot hold|--set;Password=s€cret"
    "a password key the file does not know|cannot apply --set rconpassword=********: unknown key \"rconpassword\": a general key (such as MaxPlayers) or class.N.FIELD|--set;rconpassword=hunter2")
  split_case("${case}")
  expect_refused("${name}" "${line}" ${arguments} ${FILE})
endforeach()
expect_refused("a file name with an escape"
  "cannot read ${EDIT}/refused/no\\x1b(B.ini: No such file or directory"
  --set maxplayers=16 "${EDIT}/refused/no${ESC}(B.ini")
# The dump's error line escapes the name too.
execute_process(COMMAND ${BRINDLE} --dump "${EDIT}/refused/a${CR}b.ini"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err STREQUAL "brindle: cannot read ${EDIT}/refused/a\\rb.ini: No such file or directory\n")
  message(FATAL_ERROR "the dump's error line: exit ${rc}: ${err}")
endif()
# So does Qt's own line for an unknown option.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${BRINDLE} "--bad${ESC}[2J"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "brindle: Unknown option 'bad\\\\x1b\\[2J'\\.\n$" OR err MATCHES "${ESC}")
  message(FATAL_ERROR "an unknown option: exit ${rc}: ${err}")
endif()

# ---- A read-only file: refused in one line, exit 2, nothing written (root included) ----
file(REMOVE_RECURSE ${EDIT}/rofile)
file(MAKE_DIRECTORY ${EDIT}/rofile)
file(COPY_FILE ${DATA}/basic/input.ini ${EDIT}/rofile/server.ini)
file(CHMOD ${EDIT}/rofile/server.ini PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --set maxplayers=16 ${EDIT}/rofile/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err STREQUAL
   "brindle: cannot save ${EDIT}/rofile/server.ini: the file is read-only\n")
  message(FATAL_ERROR "read-only file: exit ${rc}, stderr ${err}")
endif()
expect_same_bytes("read-only file" ${DATA}/basic/input.ini ${EDIT}/rofile/server.ini)
file(GLOB left RELATIVE ${EDIT}/rofile ${EDIT}/rofile/*)
if(NOT left STREQUAL "server.ini")
  message(FATAL_ERROR "read-only file: the folder holds ${left}")
endif()

# ---- --check: one finding a line as compilers print them; 0 unless the server will not start ----
file(GLOB inputs ${DATA}/*/input.ini)
foreach(input ${inputs})
  get_filename_component(folder ${input} DIRECTORY)
  execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --check input.ini WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${folder}/checks.txt want)
  if(NOT out STREQUAL want OR NOT err STREQUAL "")
    message(FATAL_ERROR "--check ${input}: stdout\n${out}\nwanted\n${want}\nstderr ${err}")
  endif()
  set(want_rc 0)
  if(want MATCHES ": error: ")
    set(want_rc 1)
  endif()
  if(NOT rc EQUAL want_rc)
    message(FATAL_ERROR "--check ${input}: expected exit ${want_rc}, got ${rc}")
  endif()
endforeach()

set(CHECK ${WORK}/check)
file(REMOVE_RECURSE ${CHECK})
file(MAKE_DIRECTORY ${CHECK})
file(COPY_FILE ${DATA}/basic/input.ini ${CHECK}/server.ini)
# Every line is FILE:LINE: SEVERITY: TEXT with the file as given.
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --check ${CHECK}/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out STREQUAL "")
  message(FATAL_ERROR "--check of a file that starts: exit ${rc}, stdout ${out}, stderr ${err}")
endif()
string(REGEX REPLACE "\n$" "" lines "${out}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(line ${lines})
  if(NOT line MATCHES "^${CHECK}/server.ini:[0-9]+: (error|warning|note): [^ ]")
    message(FATAL_ERROR "--check: a line not in the compilers' form: ${line}")
  endif()
endforeach()

# With edits the file as they leave it is checked, and nothing is written.
execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --check --set maxplayers=40
          --set AdminPassword=invalid --delete vehicle.2 ${CHECK}/server.ini
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "")
  message(FATAL_ERROR "--check with edits: expected exit 1, got ${rc}: ${err}")
endif()
foreach(want "server.ini:2: warning: The server takes at most 32 players"
             "server.ini:6: error: The server refuses to start with the AdminPassword \"invalid\"")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--check with edits: no \"${want}\" in\n${out}")
  endif()
endforeach()
if(out MATCHES "145.5")
  message(FATAL_ERROR "--check with edits: the deleted vehicle is still checked:\n${out}")
endif()
expect_same_bytes("--check with edits" ${DATA}/basic/input.ini ${CHECK}/server.ini)
file(GLOB left RELATIVE ${CHECK} ${CHECK}/*)
if(NOT left STREQUAL "server.ini")
  message(FATAL_ERROR "--check with edits: the folder holds ${left}")
endif()

# Exit 2 with one line: a file that cannot be read, a refused edit, --output, two files.
foreach(case "missing|cannot read ${CHECK}/missing.ini: No such file or directory|${CHECK}/missing.ini"
             "a refused edit|cannot apply --set nosuchkey=1: unknown key \"nosuchkey\": a general key (such as MaxPlayers) or class.N.FIELD|--set;nosuchkey=1;${CHECK}/server.ini"
             "with --output|--check writes nothing and cannot go with --output, --dump, --reveal-secrets or --game-dir|--output;${CHECK}/out.ini;${CHECK}/server.ini"
             "two files|--check needs exactly one FILE.ini|${CHECK}/server.ini;${CHECK}/server.ini")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 line)
  list(SUBLIST fields 2 -1 args)
  execute_process(COMMAND ${NO_DISPLAY} ${BRINDLE} --check ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err STREQUAL "brindle: ${line}\n")
    message(FATAL_ERROR "--check, ${name}: exit ${rc}, stdout ${out}, stderr ${err}")
  endif()
endforeach()
expect_same_bytes("--check refused" ${DATA}/basic/input.ini ${CHECK}/server.ini)

# Brindle's own edits give the server no new problem: a line cut in two, a value of blanks
# (the file's GameName is quoted, and stays so).
string(REPEAT "x" 250 long)
expect_refused("a line the server would cut"
  "cannot apply --set gamename=${long}: the line would be 256 characters or longer with its line end: the server reads 255 of them as a line and the rest as a line of its own"
  --set "gamename=${long}" ${FILE})
expect_refused("a value of blanks only"
  "cannot apply --set gamename=   : a value of blanks only in quotes: the server stores it empty and reads memory before it"
  --set "gamename=   " ${FILE})
