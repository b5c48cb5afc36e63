# Renders two seconds of the game off-screen and checks a real PNG of the portrait window came out.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GAME} --screenshot ${OUT}/shot.png --seconds 2 --data-dir ${OUT}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot run failed (${rc}): ${out} ${err}")
endif()
file(SIZE ${OUT}/shot.png size)
file(READ ${OUT}/shot.png head LIMIT 24 HEX)
# The PNG signature, then the IHDR size: 540 x 960.
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000021c000003c0")
  message(FATAL_ERROR "not a 540x960 PNG: ${head}")
endif()
# A flat or empty picture compresses to almost nothing; the drawn game does not.
if(size LESS 20000)
  message(FATAL_ERROR "the screenshot is suspiciously small (${size} bytes)")
endif()
file(REMOVE_RECURSE ${OUT})
