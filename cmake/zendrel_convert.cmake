# cmake -DZENDREL=<zendrel> -DSPRITE=<file.spr> -DOUTPUT=<file.s16> -DFORMAT=565|555
#       -P zendrel_convert.cmake
# Converts SPRITE into the image file OUTPUT with zendrel, quietly: the build log shows what
# zendrel says only when it fails.
execute_process(COMMAND "${ZENDREL}" "${SPRITE}" "${OUTPUT}" "${FORMAT}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zendrel could not convert ${SPRITE}: ${said}")
endif()
