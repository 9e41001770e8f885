# Generates the files around J2000 (files 24: JDe 2400000 .. 2499999) and checks the reader
# against the reference over 1860..2130.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GEN} ${OUT} --from 2400000 --to 2499999 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tarvic-ephemgen failed: ${rc}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} --moments 3000 --from 1860 --to 2130 --bars
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tarvic-ephemcheck failed: ${rc}")
endif()
