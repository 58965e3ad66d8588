# zendrel_add_images(<target> OUTPUT <file.s16> [FORMAT 565|555]
#                    PNGS <picture.png>... [TILE <W>x<H>]
#                         [DITHER none|floyd-steinberg|ordered] [TRANSPARENT <index>]
#                  | SPRITE <file.spr>
#                    [EMBED <name>])
#
# Makes the image file OUTPUT (relative to the current binary directory; its folder is made) as
# part of building <target>, and makes it again whenever an input changes: of PNG pictures,
# through a sprite file beside it that zendrel-pack makes with the options given (relative paths
# from the current source directory), or of a sprite file, which is converted as it is. FORMAT
# is 565 (the default) or 555. With EMBED, it also generates in the current binary directory
# <name>.h and <name>.c (<name>.cpp in a project without C), holding the image file's bytes as
# `const uint8_t <name>[]`, aligned to 4 bytes, `const size_t <name>_size` and, with PNGS, each
# image's index by name (see zendrel_embed.cmake), and compiles them into <target>, which may
# belong to another directory. Each step says one line in the build log, and a generated file is
# rewritten only when its contents change.

set(_zendrel_convert_script "${CMAKE_CURRENT_LIST_DIR}/zendrel_convert.cmake")
set(_zendrel_embed_script "${CMAKE_CURRENT_LIST_DIR}/zendrel_embed.cmake")

function(zendrel_add_images target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT;FORMAT;TILE;DITHER;TRANSPARENT;SPRITE;EMBED"
                        "PNGS")
  _zendrel_check_arguments()
  cmake_path(ABSOLUTE_PATH ARG_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE
             OUTPUT_VARIABLE output)
  cmake_path(GET output PARENT_PATH folder)
  file(MAKE_DIRECTORY "${folder}")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${output}")

  set(pictures)
  if(ARG_PNGS)
    foreach(png IN LISTS ARG_PNGS)
      cmake_path(ABSOLUTE_PATH png BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
                 OUTPUT_VARIABLE png)
      list(APPEND pictures "${png}")
    endforeach()
    set(sprite "${output}.spr")
    _zendrel_pack()
  else()
    cmake_path(ABSOLUTE_PATH ARG_SPRITE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
               OUTPUT_VARIABLE sprite)
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DZENDREL=$<TARGET_FILE:zendrel::zendrel>" "-DSPRITE=${sprite}"
            "-DOUTPUT=${output}" "-DFORMAT=${ARG_FORMAT}" -P "${_zendrel_convert_script}"
    DEPENDS "${sprite}" zendrel::zendrel "${_zendrel_convert_script}"
    COMMENT "Converting into ${shown}"
    VERBATIM)
  set(outputs "${output}")
  if(ARG_EMBED)
    _zendrel_embed()
  endif()

  # A target of its own makes the files before <target> is built, from any directory; its name
  # comes from the output's path, which no other call shares.
  string(MAKE_C_IDENTIFIER "zendrel_images_${shown}" images)
  set(name "${images}")
  set(n 1)
  while(TARGET ${name})
    math(EXPR n "${n} + 1")
    set(name "${images}_${n}")
  endwhile()
  add_custom_target(${name} DEPENDS ${outputs})
  add_dependencies(${target} ${name})
endfunction()

# Refuses what zendrel_add_images cannot do as asked, and sets ARG_FORMAT's default.
macro(_zendrel_check_arguments)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zendrel_add_images: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "zendrel_add_images: no value for ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "zendrel_add_images: no target ${target}")
  endif()
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "zendrel_add_images: OUTPUT <file.s16> is missing")
  endif()
  if(ARG_PNGS AND DEFINED ARG_SPRITE)
    message(FATAL_ERROR "zendrel_add_images: give PNGS <picture.png>... or SPRITE <file.spr>, "
                        "not both")
  endif()
  if(NOT ARG_PNGS AND NOT DEFINED ARG_SPRITE)
    message(FATAL_ERROR "zendrel_add_images: give PNGS <picture.png>... or SPRITE <file.spr>")
  endif()
  foreach(option TILE DITHER TRANSPARENT)
    if(DEFINED ARG_SPRITE AND DEFINED ARG_${option})
      message(FATAL_ERROR "zendrel_add_images: ${option} goes with PNGS; a SPRITE file is "
                          "converted as it is")
    endif()
  endforeach()
  if(NOT ARG_FORMAT)
    set(ARG_FORMAT 565)
  elseif(NOT ARG_FORMAT MATCHES "^(565|555)$")
    message(FATAL_ERROR "zendrel_add_images: FORMAT is 565 or 555, not ${ARG_FORMAT}")
  endif()
  if(DEFINED ARG_EMBED AND NOT ARG_EMBED MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "zendrel_add_images: EMBED needs a C name, not ${ARG_EMBED}")
  endif()
endmacro()

# The custom command that packs `pictures` into `sprite`.
macro(_zendrel_pack)
  set(options)
  if(DEFINED ARG_TILE)
    list(APPEND options --tile ${ARG_TILE})
  endif()
  if(DEFINED ARG_DITHER)
    list(APPEND options --dither ${ARG_DITHER})
  endif()
  if(DEFINED ARG_TRANSPARENT)
    list(APPEND options --transparent ${ARG_TRANSPARENT})
  endif()
  add_custom_command(OUTPUT "${sprite}"
    COMMAND zendrel::zendrel-pack -q ${options} -o "${sprite}" ${pictures}
    DEPENDS ${pictures} zendrel::zendrel-pack
    COMMENT "Packing ${shown}.spr"
    VERBATIM)
endmacro()

# The custom command that writes `output` as C, in the language the project has: <name>.c, or
# <name>.cpp without C; the source joins <target> and its folder <target>'s include path.
macro(_zendrel_embed)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if("C" IN_LIST languages)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.c")
  elseif("CXX" IN_LIST languages)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.cpp")
  else()
    message(FATAL_ERROR "zendrel_add_images: EMBED needs C or CXX among the project's languages")
  endif()
  set(header "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.h")
  # The stamp says when the step last ran: the source and the header keep their time when their
  # contents stay the same, so that neither Ninja nor Make compiles anything again.
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${ARG_EMBED}.embedded")
  string(REPLACE ";" "$<SEMICOLON>" picture_list "${pictures}")
  add_custom_command(OUTPUT "${stamp}" BYPRODUCTS "${source}" "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${output}" "-DSOURCE=${source}" "-DHEADER=${header}"
            "-DNAME=${ARG_EMBED}" "-DPICTURES=${picture_list}" "-DTILE=${ARG_TILE}"
            -P "${_zendrel_embed_script}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${output}" "${_zendrel_embed_script}"
    COMMENT "Embedding ${shown} as ${ARG_EMBED}"
    VERBATIM)
  list(APPEND outputs "${stamp}")
  target_sources(${target} PRIVATE "${source}" "${header}")
  set_source_files_properties("${source}" "${header}" TARGET_DIRECTORY ${target}
                              PROPERTIES GENERATED TRUE)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endmacro()
