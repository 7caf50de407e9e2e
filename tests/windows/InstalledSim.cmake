# flitpost-sim.exe under Wine as a Windows user has it: the program, the host library and the relay
# in a folder of their own, the plugin unzipped beside them from the player's package, found there
# with no build-tree path, no option and no Linux path.
#   cmake -DEMULATOR=... -DMODE=... -DINSTALLED=folder -DWORK=folder [...] -P InstalledSim.cmake
# MODE:
#   install  -DSIM= -DSDK= -DRELAY= -DPACKAGE=: makes INSTALLED, checking on the way that a
#            missing plugin or relay is named with every place looked in
#   check    --check holds against the packaged plugin
#   planted  -DPLANTED=: a plugin with a planted fault, copied into a folder named in Greek letters,
#            is found by --swarm, its failing run shrunk by --shrink and replayed by --replay to the
#            same failure, every file named in Greek or CJK letters
#   cross    -DCROSS=folder: replays CROSS/linux.jsonl (recorded on Linux by scripts/test, naming
#            the Linux libraries, which give way here) and records CROSS/wine.jsonl, naming the
#            installed DLLs, for the Linux replay that follows the Windows half
#   inputs   a file that is not the plugin or the relay (a text file, a Linux .so, the host's DLL,
#            the relay as the plugin, the plugin as the relay) refused in every mode with one line
#            naming it and the system's reason, and an output on an input's path refused with the
#            input left byte for byte as it was
cmake_minimum_required(VERSION 3.25)
# Wine reads the program's arguments from UTF-8 only in a UTF-8 locale.
set(ENV{LC_ALL} C.UTF-8)
set(installed ${INSTALLED})

# run_sim(folder status output arguments...): flitpost-sim.exe from the installed folder, run in
# `folder`.
function(run_sim folder status_var output_var)
  execute_process(COMMAND ${EMULATOR} ${installed}/flitpost-sim.exe ${ARGN}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${status_var} ${status} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

function(expect status output expected_status pattern what)
  if(NOT status STREQUAL expected_status OR NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: exited with ${status} (expected ${expected_status}), output not matching "
                        "\"${pattern}\":\n${output}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${installed})
  file(MAKE_DIRECTORY ${installed})
  file(COPY ${SIM} ${SDK} DESTINATION ${installed})
  # Nothing beside the program yet: the message names the two places looked in, and only those
  # (never the build tree's plugin).
  run_sim(${installed} status output --kickoffs 1)
  expect("${status}" "${output}" 2 "cannot find the plugin Flitpost\\.dll: looked for [^\n]*installed\\\\Flitpost\\.dll and [^\n]*installed\\\\plugins\\\\Flitpost\\.dll; name it with --plugin FILE"
         "without a plugin")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE} WORKING_DIRECTORY ${installed} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PACKAGE} cannot be unpacked")
  endif()
  run_sim(${installed} status output --kickoffs 1)
  expect("${status}" "${output}" 2 "cannot find the relay plugin NetcodePlugin\\.dll: looked for [^\n]*; name it with --relay FILE"
         "without a relay")
  # --relay names it anywhere: in a run, in the runs --swarm starts (which find no relay beside the
  # program), and in a replay, which takes the recorded one. Then it is put beside the program, as a
  # player's relay would be.
  run_sim(${installed} status output --kickoffs 1 --quiet --relay ${RELAY} --events relay.jsonl)
  expect("${status}" "${output}" 0 "All invariants held" "with --relay")
  run_sim(${installed} status output --swarm --seed 3 --runs 2 --jobs 2 --no-progress --relay ${RELAY})
  expect("${status}" "${output}" 0 "All 2 runs held" "--swarm with --relay")
  run_sim(${installed} status output --replay relay.jsonl --quiet)
  expect("${status}" "${output}" 0 "every record as recorded" "--replay of a run recorded with --relay")
  file(REMOVE ${installed}/relay.jsonl)
  file(COPY ${RELAY} DESTINATION ${installed})
  # What Windows cannot do is refused before anything is written, with the reason.
  foreach(refused "--window|this build has no live window" "--pictures;pictures|this build has no pictures")
    string(REPLACE "|" ";" fields "${refused}")
    list(POP_BACK fields reason)
    run_sim(${installed} status output ${fields} --events refused.jsonl)
    expect("${status}" "${output}" 2 "${reason}" "${fields}")
    if(EXISTS ${installed}/refused.jsonl OR EXISTS ${installed}/pictures)
      message(FATAL_ERROR "${fields} was refused after it wrote an output")
    endif()
  endforeach()
elseif(MODE STREQUAL "check")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  run_sim(${WORK} status output --check --no-progress)
  expect("${status}" "${output}" 0 "plugin [^\n]*installed\\\\plugins\\\\Flitpost\\.dll.*All [0-9]+ check scenarios held"
         "--check with the packaged plugin")
elseif(MODE STREQUAL "planted")
  file(REMOVE_RECURSE ${WORK})
  set(planted "${WORK}/σφάλμα")
  set(failures "${WORK}/失敗 runs")
  file(MAKE_DIRECTORY "${planted}" "${failures}")
  file(COPY ${PLANTED} DESTINATION "${planted}")
  run_sim(${WORK} status output --swarm --seed 4 --runs 4 --jobs 2 --no-progress --plugin "${planted}/Flitpost.dll"
          --failures "${failures}")
  expect("${status}" "${output}" 1 "Run 0 \\(seed [0-9]+\\) BROKE: kickoff [0-9]+ \\(([a-z_]+)\\)" "--swarm with the planted plugin")
  set(kind ${CMAKE_MATCH_1})
  # The command printed is for cmd.exe: the folder's blank puts the file in double quotes.
  expect("${status}" "${output}" 1 "replay with: [^\n]*flitpost-sim[^\n]* --replay \"[^\n]*失敗 runs[\\\\/]flitpost-swarm-4-run-0\\.jsonl\""
         "--swarm's replay command")
  run_sim(${WORK} status output --shrink "${failures}/flitpost-swarm-4-run-0.jsonl" --jobs 2 --no-progress
          --plugin "${planted}/Flitpost.dll" --events "${WORK}/縮小.jsonl")
  expect("${status}" "${output}" 1 "Shrunk in [^\n]*\n  still broken by [a-z_]+ at kickoff" "--shrink of the planted plugin's run")
  message(STATUS "${output}")
  run_sim(${WORK} status output --replay "${WORK}/縮小.jsonl" --plugin "${planted}/Flitpost.dll" --quiet)
  expect("${status}" "${output}" 1 "every record as recorded" "--replay of the shrunk run")
  # Against the packaged plugin the same run holds: the failure is the planted fault's.
  run_sim(${WORK} status output --replay "${failures}/flitpost-swarm-4-run-0.jsonl" --plugin "${installed}/plugins/Flitpost.dll" --quiet)
  expect("${status}" "${output}" 1 "" "--replay of the swarm's run against the packaged plugin")
  if(output MATCHES "every record as recorded")
    message(FATAL_ERROR "the packaged plugin replayed the planted plugin's failure record for record:\n${output}")
  endif()
elseif(MODE STREQUAL "cross")
  if(NOT CROSS OR NOT EXISTS "${CROSS}/linux.jsonl")
    message("no Linux recording in '${CROSS}' (scripts/test records one before the Windows half): skipped")
    return()
  endif()
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  run_sim(${WORK} status output --replay "${CROSS}/linux.jsonl" --quiet)
  expect("${status}" "${output}" 0 "every record as recorded" "--replay of a run recorded on Linux")
  # A recorded Linux library does not load here: the installed one takes its place, and one line says so.
  file(STRINGS "${CROSS}/linux.jsonl" header LIMIT_COUNT 1)
  if(header MATCHES "\"--plugin\":\"[^\"]")
    expect("${status}" "${output}" 0 "flitpost-sim: the recorded --plugin [^\n]*Flitpost\\.so does not load: LoadLibraryW: [^\n]*; the replay uses the plugin found without --plugin\n"
           "--replay of a run recorded on Linux with its libraries named")
  endif()
  # The options scripts/test records linux.jsonl with, naming this platform's libraries as it does.
  run_sim(${WORK} status output --seed 22 --kickoffs 6 --fault-profile lossy --forge-senders 1 --views 2 --changes 0.3
          --plugin ${installed}/plugins/Flitpost.dll --relay ${installed}/NetcodePlugin.dll
          --quiet --events "${CROSS}/wine.jsonl")
  expect("${status}" "${output}" 0 "All invariants held" "recording a run for the Linux replay")
elseif(MODE STREQUAL "inputs")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  string(REPEAT "These are my notes, not a library.\n" 40 notes)
  file(WRITE ${WORK}/notes.txt "${notes}")
  file(COPY ${installed}/plugins/Flitpost.dll DESTINATION ${WORK})
  file(RENAME ${WORK}/Flitpost.dll ${WORK}/mine.dll)
  run_sim(${WORK} status output --kickoffs 2 --quiet --events run.jsonl)
  expect("${status}" "${output}" 0 "All invariants held" "the recording the modes read")
  # What each is refused with: the file as given, then the system's words.
  set(bad_files
    "--plugin|${WORK}/notes.txt|notes\\.txt does not load: LoadLibraryW: [^\n]*notes\\.txt: [^\n]+ \\(error [0-9]+\\)"
    "--plugin|${installed}/NetcodePlugin.dll|NetcodePlugin\\.dll is the relay plugin, not the plugin: its registration record names the class NetcodePlugin"
    "--plugin|${installed}/pluginsdk.dll|pluginsdk\\.dll is no plugin library: it exports no registration record \\(GetProcAddress exports: [^\n]+ \\(error 127\\)\\)"
    "--relay|${installed}/plugins/Flitpost.dll|Flitpost\\.dll is not the relay plugin: its registration record names the class Flitpost, and the plugin's relay search looks for NetcodePlugin"
    "--relay|${WORK}/notes.txt|notes\\.txt does not load: LoadLibraryW: ")
  # A library built for Linux, where the build machine has one.
  foreach(linux_library /lib/x86_64-linux-gnu/libm.so.6 /usr/lib/x86_64-linux-gnu/libm.so.6)
    if(EXISTS ${linux_library})
      list(APPEND bad_files "--plugin|${linux_library}|libm\\.so\\.6 does not load: LoadLibraryW: [^\n]*libm\\.so\\.6: [^\n]+ \\(error [0-9]+\\)")
      break()
    endif()
  endforeach()
  # Every mode this platform has (no window here); --plan and --shrink are refused before their file is read.
  foreach(mode_words "--kickoffs 1" "--check" "--swarm --runs 2 --jobs 2" "--shrink run.jsonl --events shrunk.jsonl"
                     "--replay run.jsonl" "--plan run.jsonl")
    separate_arguments(mode UNIX_COMMAND "${mode_words}")
    foreach(bad IN LISTS bad_files)
      string(REPLACE "|" ";" fields "${bad}")
      list(GET fields 0 option)
      list(GET fields 1 file)
      list(GET fields 2 says)
      run_sim(${WORK} status output ${mode} ${option} ${file})
      expect("${status}" "${output}" 2 "^flitpost-sim: ${option} [^\n]*${says}" "${mode_words} ${option} ${file}")
      string(REGEX MATCHALL "\n" lines "${output}")
      list(LENGTH lines line_count)
      if(NOT line_count EQUAL 1 OR EXISTS ${WORK}/shrunk.jsonl)
        message(FATAL_ERROR "${mode_words} ${option} ${file}: more than its one line, or an output made:\n${output}")
      endif()
    endforeach()
  endforeach()
  # An output on an input's path, however spelled: refused, the input byte for byte as it was.
  file(SHA256 ${WORK}/run.jsonl recording_before)
  file(SHA256 ${WORK}/mine.dll plugin_before)
  foreach(pair "--shrink;run.jsonl;--events;run.jsonl|--events run.jsonl is the file --shrink reads"
               "--replay;run.jsonl;--events;RUN.JSONL|--events RUN.JSONL is the file --replay reads, run.jsonl"
               "--kickoffs;3;--play-kickoffs;2;--carry;run.jsonl;--events;./run.jsonl|--events ./run.jsonl is the file --carry reads"
               "--kickoffs;1;--plugin;mine.dll;--events;mine.dll|--events mine.dll is the file --plugin reads"
               "--check;--plugin;mine.dll;--junit;Mine.dll|--junit Mine.dll is the file --plugin reads, mine.dll")
    string(REPLACE "|" ";" fields "${pair}")
    list(POP_BACK fields says)
    run_sim(${WORK} status output ${fields})
    expect("${status}" "${output}" 2 "^flitpost-sim: ${says}: an input is never written over; write it elsewhere\n$" "${fields}")
    file(SHA256 ${WORK}/run.jsonl recording_after)
    file(SHA256 ${WORK}/mine.dll plugin_after)
    if(NOT recording_after STREQUAL recording_before OR NOT plugin_after STREQUAL plugin_before)
      message(FATAL_ERROR "${fields}: an input was changed")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
