# flitpost-sim.exe --swarm under Wine as a Windows user runs it: one master seed gives the same runs
# and results with one job and with two (the same JUnit test cases, times aside), and the reports
# hold LF line ends only, byte for byte as on Linux.
#   cmake -DEMULATOR=... -DSIM=flitpost-sim.exe -DWORK=folder -P SwarmJobs.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(jobs 1 2)
  execute_process(COMMAND ${EMULATOR} ${SIM} --swarm --seed 7 --runs 8 --jobs ${jobs} --no-progress
                          --junit jobs-${jobs}.xml
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "--swarm --jobs ${jobs} exited with ${status}:\n${output}")
  endif()
  if(NOT output MATCHES "All 8 runs held")
    message(FATAL_ERROR "--swarm --jobs ${jobs} did not hold all 8 runs:\n${output}")
  endif()
  file(READ ${WORK}/jobs-${jobs}.xml report_${jobs})
  string(FIND "${report_${jobs}}" "\r" carriage_return)
  if(NOT carriage_return EQUAL -1)
    message(FATAL_ERROR "jobs-${jobs}.xml holds a CR: files must be written with LF line ends")
  endif()
  string(REGEX REPLACE " time=\"[^\"]*\"" "" report_${jobs} "${report_${jobs}}")
endforeach()
if(NOT report_1 STREQUAL report_2)
  message(FATAL_ERROR "one job and two gave different runs:\n${report_1}\n---\n${report_2}")
endif()
if(NOT report_1 MATCHES "tests=\"8\" failures=\"0\"")
  message(FATAL_ERROR "the report does not hold the 8 runs:\n${report_1}")
endif()
