# zendrel_add_images(<target> OUTPUT <file.s16> [FORMAT 565|555]
#                    PNGS <picture.png>... [TILE <W>x<H>]
#                         [DITHER none|floyd-steinberg|ordered] [TRANSPARENT <index>]
#                  | SPRITE <file.spr>
#                    [EMBED <name>])
#
# Makes the image file OUTPUT (relative to the current binary directory) as
# part of building <target>, and makes it again whenever an input changes:
# of PNG pictures, through a sprite file that zendrel-pack makes with the
# options given (relative paths from the current source directory), or of a
# sprite file. FORMAT is 565 (the default) or 555. With EMBED, it also
# generates <name>.c and <name>.h in the current binary directory, holding the
# image file's bytes as `const uint8_t <name>[]`, aligned to 4 bytes, and
# `const size_t <name>_size`, and compiles them into <target>, so that the
# firmware reads its images from flash with zendrel/s16.h.

set(_zendrel_embed_script "${CMAKE_CURRENT_LIST_DIR}/zendrel_embed.cmake")

function(zendrel_add_images target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT;FORMAT;TILE;DITHER;TRANSPARENT;SPRITE;EMBED"
                        "PNGS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zendrel_add_images: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zendrel_add_images: no target ${target}")
  endif()
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "zendrel_add_images: OUTPUT <file.s16> is missing")
  endif()
  if((ARG_PNGS AND ARG_SPRITE) OR (NOT ARG_PNGS AND NOT ARG_SPRITE))
    message(FATAL_ERROR "zendrel_add_images: give PNGS <picture.png>... or SPRITE <file.spr>")
  endif()
  if(NOT ARG_FORMAT)
    set(ARG_FORMAT 565)
  elseif(NOT ARG_FORMAT MATCHES "^(565|555)$")
    message(FATAL_ERROR "zendrel_add_images: FORMAT is 565 or 555, not ${ARG_FORMAT}")
  endif()
  if(ARG_EMBED AND NOT ARG_EMBED MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "zendrel_add_images: EMBED needs a C name, not ${ARG_EMBED}")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
             OUTPUT_VARIABLE output)

  if(ARG_PNGS)
    set(sprite "${output}.spr")
    _zendrel_pack("${sprite}")
  else()
    cmake_path(ABSOLUTE_PATH ARG_SPRITE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
               OUTPUT_VARIABLE sprite)
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND zendrel::zendrel "${sprite}" "${output}" ${ARG_FORMAT}
    DEPENDS "${sprite}" zendrel::zendrel
    COMMENT "Converting ${sprite} into ${output}"
    VERBATIM)

  if(ARG_EMBED)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.c")
    set(header "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.h")
    add_custom_command(OUTPUT "${source}" "${header}"
      COMMAND "${CMAKE_COMMAND}" "-DINPUT=${output}" "-DSOURCE=${source}" "-DHEADER=${header}"
              "-DNAME=${ARG_EMBED}" -P "${_zendrel_embed_script}"
      DEPENDS "${output}" "${_zendrel_embed_script}"
      COMMENT "Embedding ${output} as ${ARG_EMBED}"
      VERBATIM)
    target_sources(${target} PRIVATE "${source}" "${header}")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
  else()
    cmake_path(GET output FILENAME name)
    string(MAKE_C_IDENTIFIER "${target}_${name}" images)
    add_custom_target(${images} DEPENDS "${output}")
    add_dependencies(${target} ${images})
  endif()
endfunction()

# The add_custom_command that packs ARG_PNGS into `sprite`.
macro(_zendrel_pack sprite)
  set(pngs)
  foreach(png IN LISTS ARG_PNGS)
    cmake_path(ABSOLUTE_PATH png BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE png)
    list(APPEND pngs "${png}")
  endforeach()
  set(options)
  if(ARG_TILE)
    list(APPEND options --tile ${ARG_TILE})
  endif()
  if(ARG_DITHER)
    list(APPEND options --dither ${ARG_DITHER})
  endif()
  if(NOT "${ARG_TRANSPARENT}" STREQUAL "")
    list(APPEND options --transparent ${ARG_TRANSPARENT})
  endif()
  add_custom_command(OUTPUT "${sprite}"
    COMMAND zendrel::zendrel-pack -q ${options} -o "${sprite}" ${pngs}
    DEPENDS ${pngs} zendrel::zendrel-pack
    COMMENT "Packing ${pngs} into ${sprite}"
    VERBATIM)
endmacro()
